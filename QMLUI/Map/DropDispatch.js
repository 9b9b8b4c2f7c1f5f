.pragma library

// The one drop dispatch of the program: the work area, the library entries
// and the side bar's date and duration buttons hand their drops here, and
// the first rule that fits calls one drop slot of the controller.
//
// A drop from another program is read as bytes and turned into the
// program's formats by the controller (normalizedDropFormats); formats of
// the program's own drags count only with this run's drag token. A drag
// inside the scene (kanban cards and lanes, mind-map nodes, library
// entries) has no data: its keys and its source item decide.
//
// Targets:
//   { kind: "map" }                                  the work area
//   { kind: "library", projectUID: uid, modelType: 0 Inbox / 1 project / 2 context
//                                       / 3 the contexts' top level: the "Contexts" tab (contact cards only) }
//   { kind: "sidebar", start: date, end: date, duration: n, durationEnd: n }

var kTask = "corbelnest/aiitems_id"
var kTaskProject = "corbelnest/drag/source/aiprojects_uid"
var kOccurrence = "corbelnest/drag/source/repeat_dt"
var kContext = "corbelnest/aicontexts_uid"
var kProject = "corbelnest/aiprojects_uid"
var kCalendar = "corbelnest/aicalendar_entry_notes"
var kLibraryProject = "aiprojects_uid"
// the map style of the urgency/importance matrix
var kMatrixStyle = 5
var kCount = "xa-uidcount"
var kNames = "application/x-plomvander-url-name-list"
var kPublicName = "application/x-plomvander-public-url-name"
var kUriList = "text/uri-list"
var kPlain = "text/plain"
var kPromisedURLs = "application/x-plomvander-promised-file-urls"
var kPromisedCount = "application/x-plomvander-promised-file-url-count"
var kPromisedType = "application/x-plomvander-promised-file-content-type"
var kWindowsURL = "UniformResourceLocatorW"
var kVCard = "application/x-plomvander-vcard"
var kContextsTopLevel = 3
var kMailFormats = ["RenPrivateSourceFolder", "RenPrivateMessages", "RenPrivateItem", "FileGroupDescriptor",
                    "FileGroupDescriptorW", "FileContents", "Object Descriptor"]

function has(formats, name) {
    return formats !== null && Object.prototype.hasOwnProperty.call(formats, name)
}

function text(formats, name) {
    return has(formats, name) ? String(formats[name]) : ""
}

// The text that names dropped links (the first line of the drop's text
// names the task): the drop's plain text (a browser's page title), else the
// link's public name.
function linkText(formats) {
    var plain = text(formats, kPlain)
    return plain.trim() !== "" ? plain : text(formats, kPublicName)
}

function windowsMailFormat(name) {
    return "application/x-qt-windows-mime;value=\"" + name + "\""
}

// The program's formats of a drop or drag event: a map of format name to
// text (contact cards: their bytes, an ArrayBuffer). Empty for a drag
// inside the scene.
function read(handler, drop) {
    var out = {}
    if (!handler || !drop || !drop.formats || drop.formats.length === 0)
        return out
    var names = handler.dropFormatsToRead(drop.formats)
    var raw = {}
    for (var i = 0; i < names.length; ++i)
        raw[names[i]] = drop.getDataAsArrayBuffer(names[i])
    return handler.normalizedDropFormats(raw)
}

// The positions of a multi-selection's "xa-uid-<n>" entries, in order.
// Only the entries present count (n below the announced count): a count
// taken from another program never drives a long loop.
function draggedPositions(formats) {
    var count = parseInt(text(formats, kCount), 10)
    if (isNaN(count) || count <= 0)
        return []
    var positions = []
    for (var name in formats) {
        var m = /^xa-uid-(0|[1-9][0-9]*)$/.exec(name)
        if (m) {
            var n = parseInt(m[1], 10)
            if (n < count)
                positions.push(n)
        }
    }
    positions.sort(function(a, b) { return a - b })
    return positions
}

// The uids of a multi-selection, in position order.
function draggedUIDs(formats) {
    return draggedPositions(formats).map(function(n) { return text(formats, "xa-uid-" + n) })
}

// The occurrences beside draggedUIDs: the day each dragged row of a
// repeating task shows ("" for other rows).
function draggedOccurrences(formats) {
    return draggedPositions(formats).map(function(n) {
        return has(formats, "xa-occurrence-" + n) ? text(formats, "xa-occurrence-" + n) : ""
    })
}

function hasAllMailFormats(formats) {
    for (var i = 0; i < kMailFormats.length; ++i)
        if (!has(formats, windowsMailFormat(kMailFormats[i])))
            return false
    return true
}

// whether a drag carries tasks of this program (its keys or its formats)
function carriesTask(drag) {
    if (keysOf(drag).indexOf(kTask) >= 0)
        return true
    return drag.formats ? drag.formats.indexOf(kTask) >= 0 : false
}

function keysOf(drop) {
    return drop && drop.keys ? drop.keys : []
}

function sourceType(source) {
    return source && source.mySourceType !== undefined ? String(source.mySourceType) : ""
}

// Whether a drag entering a target is taken (format names and keys only;
// the data is read at the drop).
function accepts(handler, drag, target) {
    if (!drag)
        return false
    var kind = target && target.kind ? target.kind : "map"
    var source = drag.source
    // The urgency/importance matrix has no drop between its quadrants: a
    // task dragged over it is refused, so the pointer shows that nothing
    // happens there; the row's drag still reaches the library and other
    // programs.
    if (kind === "map" && carriesTask(drag) && handler && handler.currentMapStyle
            && handler.currentMapStyle() === kMatrixStyle)
        return false
    // Another program's drag (or this program's platform drag): only
    // when it offers a format the program reads.
    if (handler && drag.formats && drag.formats.length > 0 && handler.dropFormatsToRead(drag.formats).length > 0)
        return true
    if (!source)
        return drag.hasUrls || drag.hasText
    var type = sourceType(source)
    if (kind === "map")
        return type === "K" || type === "L" || keysOf(drag).indexOf(kTask) >= 0
               || keysOf(drag).indexOf(kLibraryProject) >= 0
    return keysOf(drag).indexOf(kTask) >= 0
}

// The dropped files when every dropped link is a local .vcf file; else [].
function vcfFiles(formats) {
    var lines = text(formats, kUriList).split(/\r?\n/)
    var files = []
    for (var i = 0; i < lines.length; ++i) {
        var line = lines[i].trim()
        if (line === "" || line.charAt(0) === "#")
            continue
        if (!/^file:\/\/.*\.vcf$/i.test(line))
            return []
        files.push(line)
    }
    return files
}

// Contact cards (an address book's drag or .vcf files) dropped on a context
// of the library, or on its "Contexts" tab (the top level), become contexts there.
function dispatchContactCards(handler, f, target) {
    var files = vcfFiles(f)
    if (!has(f, kVCard) && files.length === 0)
        return false
    var parent = target.modelType === kContextsTopLevel ? "" : String(target.projectUID)
    // The cards' bytes (an ArrayBuffer): their charset is read with them.
    return handler.dropVCardsOnContext(parent, has(f, kVCard) ? f[kVCard] : "", files)
}

// Runs the rules for a drop at (x, y) in the target's coordinates. Returns
// true when a slot took the drop (the caller accepts it).
function dispatch(handler, drop, x, y, target) {
    if (!handler || !drop)
        return false
    var kind = target && target.kind ? target.kind : "map"
    var f = read(handler, drop)
    x = Math.round(x)
    y = Math.round(y)
    if (kind === "sidebar")
        return dispatchSidebar(handler, drop, f, target)
    if (kind === "library" && (target.modelType === 2 || target.modelType === kContextsTopLevel)) {
        if (dispatchContactCards(handler, f, target))
            return true
        if (target.modelType === kContextsTopLevel)
            return false
    }
    var project = kind === "library" ? String(target.projectUID) : ""
    var modelType = kind === "library" ? target.modelType : 1
    if (kind === "library") {
        x = -1
        y = -1
    }

    if (has(f, kTask)) {
        handler.dropItemOnMap(x, y, kind === "map" ? drop.source : null, text(f, kTask),
                              kind === "library" ? project : text(f, kTaskProject), modelType)
        return true
    }
    if (has(f, kContext)) {
        if (kind !== "map")
            return false
        handler.dropContextOnMap(x, y, text(f, kContext))
        return true
    }
    if (has(f, kProject)) {
        if (kind !== "map")
            return false
        handler.dropProjectOnMap(x, y, text(f, kProject))
        return true
    }
    if (has(f, kCalendar)) {
        handler.dropXACALOnMap(x, y, text(f, kCalendar), text(f, kNames), project, modelType)
        return true
    }
    if (hasAllMailFormats(f)) {
        handler.dropOutlookMailOnMap(x, y, project, modelType)
        return true
    }
    if (has(f, kCount)) {
        handler.dropMultiSelectionUIDsOnMap(x, y, text(f, kCount), draggedUIDs(f), project, modelType)
        return true
    }
    if (has(f, kNames) && has(f, kUriList)) {
        handler.dropURLOnMap(x, y, text(f, kUriList), text(f, kNames), project, kind === "library" ? modelType : 0,
                             text(f, kPlain))
        return true
    }
    if (has(f, kUriList)) {
        handler.dropURLOnMap(x, y, text(f, kUriList), text(f, kNames), project, kind === "library" ? modelType : 0,
                             linkText(f))
        return true
    }
    if (has(f, kPromisedURLs)) {
        handler.dropPromisedFileOnMap(x, y, text(f, kPromisedCount), text(f, kPromisedType), text(f, kPromisedURLs),
                                      project, modelType)
        return true
    }
    if (has(f, kWindowsURL))
        return false
    var source = drop.source
    var type = sourceType(source)
    if (source && kind === "map" && (type === "K" || type === "L")) {
        var p = source._globalDragPosition
        if (type === "K" && typeof handler.dropItemOnKanban === "function")
            handler.dropItemOnKanban(p.x, p.y, source, String(source.myUID), String(source.myProjectUID))
        else if (type === "L" && typeof handler.dropSwimLaneOnKanban === "function")
            handler.dropSwimLaneOnKanban(p.x, p.y, source, String(source.myUID))
        else
            return false
        source.visible = false
        return true
    }
    // A project of the library dragged onto the dashboard becomes a tile.
    if (source && kind === "map" && keysOf(drop).indexOf(kLibraryProject) >= 0 && source.myUID !== undefined) {
        handler.dropProjectOnMap(x, y, String(source.myUID))
        return true
    }
    if (source && keysOf(drop).indexOf(kTask) >= 0 && source.myUID !== undefined) {
        if (kind === "map") {
            if (handler.currentMapStyle() === 2)
                handler.dropItemOnMap(x, y, source, String(source.myUID), String(source.myProjectUID), 1)
            source.visible = false
            return true
        }
        handler.dropItemOnMap(-1, -1, null, String(source.myUID), project, modelType)
        return true
    }
    // Plain text from another program becomes a task at the drop point.
    if (kind === "map" && has(f, kPlain) && text(f, kPlain).trim() !== "") {
        handler.dropTextOnMap(x, y, text(f, kPlain))
        return true
    }
    return false
}

function dispatchSidebar(handler, drop, f, t) {
    // Rows of a repeating task's days: each changes the day it shows.
    if (typeof handler.dropOccurrencesOnSidebar === "function") {
        if (has(f, kTask) && has(f, kOccurrence) && text(f, kOccurrence) !== "") {
            handler.dropOccurrencesOnSidebar(t.start, t.end, t.duration, t.durationEnd, [text(f, kTask)],
                                             [text(f, kOccurrence)])
            return true
        }
        if (!has(f, kTask) && has(f, kCount)) {
            var days = draggedOccurrences(f)
            if (days.some(function(day) { return day !== "" })) {
                handler.dropOccurrencesOnSidebar(t.start, t.end, t.duration, t.durationEnd, draggedUIDs(f), days)
                return true
            }
        }
    }
    if (has(f, kTask)) {
        handler.dropItemOnSidebar(t.start, t.end, t.duration, t.durationEnd, text(f, kTask), text(f, kTaskProject), true)
        return true
    }
    if (has(f, kCalendar)) {
        handler.dropXACALOnSidebar(t.start, t.end, t.duration, t.durationEnd, text(f, kCalendar), text(f, kNames), "")
        return true
    }
    if (has(f, kCount)) {
        handler.dropItemListOnSidebar(t.start, t.end, t.duration, t.durationEnd, draggedUIDs(f), true)
        return true
    }
    if (has(f, kNames) && has(f, kUriList)) {
        handler.dropURLOnSidebar(t.start, t.end, t.duration, t.durationEnd, text(f, kUriList), text(f, kNames),
                                 text(f, kPlain))
        return true
    }
    if (has(f, kUriList)) {
        handler.dropURLOnSidebar(t.start, t.end, t.duration, t.durationEnd, text(f, kUriList), text(f, kNames),
                                 linkText(f))
        return true
    }
    if (has(f, kPromisedURLs)) {
        handler.dropPromisedFileOnSidebar(t.start, t.end, t.duration, t.durationEnd, text(f, kPromisedCount),
                                          text(f, kPromisedType), text(f, kPromisedURLs))
        return true
    }
    var source = drop.source
    if (source && keysOf(drop).indexOf(kTask) >= 0 && source.myUID !== undefined) {
        handler.dropItemOnSidebar(t.start, t.end, t.duration, t.durationEnd, String(source.myUID),
                                  String(source.myProjectUID), true)
        return true
    }
    return false
}
