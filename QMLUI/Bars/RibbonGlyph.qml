import QtQuick 2.15

// A line icon of the ribbon, drawn in the given colour so that it follows
// the light and dark looks: the view styles ("list", "diagram", "wbs",
// "kanban", "matrix") and the commands ("group", "column", "scale", "sort",
// "automate", "import", "share"). Drawn on a 20 x 20 grid scaled to the item.
Canvas {
    id: glyph

    property string name: ""
    property color color: "#4b5563"

    implicitWidth: 18
    implicitHeight: 18
    antialiasing: true

    onNameChanged: requestPaint()
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    function rect(ctx, x1, y1, x2, y2) {
        ctx.beginPath()
        ctx.rect(x1, y1, x2 - x1, y2 - y1)
        ctx.stroke()
    }
    function line(ctx, points) {
        ctx.beginPath()
        ctx.moveTo(points[0], points[1])
        for (var i = 2; i + 1 < points.length; i += 2)
            ctx.lineTo(points[i], points[i + 1])
        ctx.stroke()
    }
    function dot(ctx, x, y, r) {
        ctx.beginPath()
        ctx.arc(x, y, r, 0, 2 * Math.PI)
        ctx.fill()
    }

    onPaint: {
        var ctx = getContext("2d")
        ctx.reset()
        if (width <= 0 || height <= 0)
            return
        var k = Math.min(width, height) / 20
        ctx.translate((width - 20 * k) / 2, (height - 20 * k) / 2)
        ctx.scale(k, k)
        ctx.strokeStyle = glyph.color
        ctx.fillStyle = glyph.color
        ctx.lineWidth = 1.5
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        switch (name) {
        case "list":
            for (var y = 5; y <= 15; y += 5) {
                dot(ctx, 3.5, y, 1.3)
                line(ctx, [7, y, 17.5, y])
            }
            break
        case "diagram":
            rect(ctx, 1.5, 8, 7.5, 12)
            rect(ctx, 13, 2, 18.5, 5.5)
            rect(ctx, 13, 8.25, 18.5, 11.75)
            rect(ctx, 13, 14.5, 18.5, 18)
            line(ctx, [7.5, 10, 10.25, 10])
            line(ctx, [10.25, 3.75, 10.25, 16.25])
            line(ctx, [10.25, 3.75, 13, 3.75])
            line(ctx, [10.25, 10, 13, 10])
            line(ctx, [10.25, 16.25, 13, 16.25])
            break
        case "wbs":
            rect(ctx, 7, 2, 13, 6)
            line(ctx, [10, 6, 10, 9])
            line(ctx, [4, 12, 4, 9, 16, 9, 16, 12])
            line(ctx, [10, 9, 10, 12])
            rect(ctx, 1.5, 12, 6.5, 16.5)
            rect(ctx, 7.5, 12, 12.5, 16.5)
            rect(ctx, 13.5, 12, 18.5, 16.5)
            break
        case "kanban":
            rect(ctx, 2, 3, 6.5, 7)
            rect(ctx, 2, 9, 6.5, 13)
            rect(ctx, 2, 15, 6.5, 19)
            rect(ctx, 8, 3, 12.5, 7)
            rect(ctx, 8, 9, 12.5, 13)
            rect(ctx, 14, 3, 18.5, 7)
            break
        case "matrix":
            rect(ctx, 2, 2, 18, 18)
            line(ctx, [10, 2, 10, 18])
            line(ctx, [2, 10, 18, 10])
            break
        case "group":
            line(ctx, [2, 4, 18, 4])
            line(ctx, [6, 7.5, 18, 7.5])
            line(ctx, [2, 12, 18, 12])
            line(ctx, [6, 15.5, 18, 15.5])
            break
        case "column":
            rect(ctx, 2, 3, 18, 17)
            line(ctx, [7.33, 3, 7.33, 17])
            line(ctx, [12.66, 3, 12.66, 17])
            line(ctx, [2, 7, 18, 7])
            break
        case "scale":
            ctx.beginPath()
            ctx.arc(8.5, 8.5, 5.5, 0, 2 * Math.PI)
            ctx.stroke()
            line(ctx, [12.5, 12.5, 17.5, 17.5])
            line(ctx, [6, 8.5, 11, 8.5])
            line(ctx, [8.5, 6, 8.5, 11])
            break
        case "sort":
            line(ctx, [6, 3, 6, 17])
            line(ctx, [2.5, 13.5, 6, 17, 9.5, 13.5])
            line(ctx, [14, 17, 14, 3])
            line(ctx, [10.5, 6.5, 14, 3, 17.5, 6.5])
            break
        case "automate":
            ctx.beginPath()
            ctx.moveTo(11.5, 1.5)
            ctx.lineTo(4, 11)
            ctx.lineTo(9.5, 11)
            ctx.lineTo(8.5, 18.5)
            ctx.lineTo(16, 8.5)
            ctx.lineTo(10.5, 8.5)
            ctx.closePath()
            ctx.stroke()
            break
        case "import":
            line(ctx, [10, 2, 10, 12.5])
            line(ctx, [6, 8.5, 10, 12.5, 14, 8.5])
            line(ctx, [3, 12, 3, 17.5, 17, 17.5, 17, 12])
            break
        case "share":
            // the box with an arrow leaving it
            line(ctx, [10, 12.5, 10, 2])
            line(ctx, [6, 6, 10, 2, 14, 6])
            line(ctx, [7, 9.5, 3, 9.5, 3, 17.5, 17, 17.5, 17, 9.5, 13, 9.5])
            break
        }
    }
}
