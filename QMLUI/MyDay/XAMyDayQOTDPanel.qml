import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0

// A greeting by the time of day and the quote of the day. With a quote
// service set (myDayQuoteServiceURL) the quote comes from it over HTTPS
// ("/maxquote", "/nextquote/N"); otherwise from the bundled quotes.
ColumnLayout {
    id: panel
    property real sf: 1
    property int hour: 12
    property string quote: ""
    property string author: ""
    readonly property var handler: typeof QtMyDayHandler !== "undefined" ? QtMyDayHandler : null
    spacing: 4 * sf

    function greeting() {
        if (hour < 5)
            return qsTr("Welcome!")
        if (hour < 12)
            return qsTr("Good Morning!")
        if (hour < 18)
            return qsTr("Good Afternoon!")
        return qsTr("Good Evening!")
    }

    function showQuote(text, label) {
        quote = text
        author = label
    }

    function fromBundle(index) {
        if (!handler)
            return
        var q = handler.bundledQuote(index)
        showQuote(q.quote || "", q.label || "")
    }

    function get(url, answer, failed) {
        var request = new XMLHttpRequest()
        request.onreadystatechange = function() {
            if (request.readyState !== XMLHttpRequest.DONE)
                return
            if (request.status === 200) {
                try {
                    answer(JSON.parse(request.responseText))
                    return
                } catch (e) {
                }
            }
            failed()
        }
        request.open("GET", url)
        request.send()
    }

    // The next quote, once per day and window showing.
    function refresh() {
        if (!handler)
            return
        var index = handler.lastQOTDIndex() + 1
        var service = handler.quoteServiceURL()
        if (service.length === 0 || service.indexOf("https://") !== 0) {
            var count = handler.bundledQuoteCount()
            if (count > 0)
                index = index % count
            handler.setLastQOTDIndex(index)
            fromBundle(index)
            return
        }
        var base = service.replace(/\/+$/, "")
        get(base + "/maxquote", function(max) {
            var count = parseInt(max.quotes)
            if (count > 0)
                index = index % count
            get(base + "/nextquote/" + index, function(q) {
                handler.setLastQOTDIndex(index)
                showQuote(q.quote || "", q.label || "")
            }, function() { fromBundle(index) })
        }, function() { fromBundle(index) })
    }

    Component.onCompleted: refresh()

    Label {
        text: panel.greeting()
        color: "#ffffff"
        font.family: XATheme.baseFontFamily
        font.pixelSize: 17 * panel.sf
    }
    Label {
        Layout.fillWidth: true
        visible: panel.quote.length > 0
        text: "\u201C" + panel.quote + "\u201D"
        wrapMode: Text.WordWrap
        Layout.preferredWidth: 0
        maximumLineCount: 3
        elide: Text.ElideRight
        color: "#e6ffffff"
        font.family: XATheme.baseFontFamily
        font.pixelSize: 13 * panel.sf
        font.italic: true
    }
    Label {
        visible: panel.author.length > 0
        text: "- " + panel.author
        color: "#e6ffffff"
        font.family: XATheme.baseFontFamily
        font.pixelSize: 11 * panel.sf
    }
}
