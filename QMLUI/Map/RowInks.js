.pragma library
// The text colours of a work-area row, worked out once per surface (the
// colour the texts lie on) and kept: rows on the same surface share them,
// so making or refreshing a row asks nothing again.
//   theme      the XATheme singleton
//   surface    the colour beneath the row's texts
//   lightText  the text colour setting of see-through rows (light text)

var cache = {}

function forSurface(theme, surface, lightText) {
    var key = String(surface) + (lightText ? "/light" : "/dark")
    var found = cache[key]
    if (found)
        return found
    var darkSurface = theme.isDarkColor(surface)
    // The setting's choice where it reads, else the variant the surface
    // asks for, made readable on it.
    function ink(light, dark) {
        var chosen = lightText ? light : dark
        if (theme.contrastRatio(chosen, surface) >= 4.5)
            return chosen
        return theme.readableOn(darkSurface ? light : dark, surface)
    }
    found = {
        title: ink("#ffffff", "#1f2430"),
        done: ink("#d0d4da", "#9aa1ac"),
        secondary: ink("#e5e7eb", "#4b5563"),
        muted: ink("#e5e7eb", "#6b7280"),
        warning: theme.readableOn("#d93025", surface),
        flag: theme.readableOn("#e0781f", surface)
    }
    cache[key] = found
    return found
}
