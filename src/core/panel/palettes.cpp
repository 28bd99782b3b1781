/*
 * Draws the three colour palettes from formulas and builds what inserting a chosen colour puts
 * into the page. colorAt checks the bounds and hands each pixel to grid, spectrum or greys by
 * palette number; image fills a picture by calling colorAt for every pixel, so the picture and
 * colorAt always agree. previous and next step the palette number without wrapping, and insertion
 * turns a colour text into one of four snippets.
 */
#include "core/panel/palettes.h"

#include "core/editor/insertion.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace velvane::palette {

namespace {

// With 11-pixel cells the 199 × 155 palette holds 18 columns and 14 rows of cells, with a black
// line at every multiple of 11, the last at x 198 and y 154.
constexpr int Cell = 11; // 10 pixels of colour and one of line
constexpr int Levels[6] = {0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF};
constexpr int RedsTop[3] = {0xFF, 0xCC, 0x99};
constexpr int RedsBottom[3] = {0x66, 0x33, 0x00};
constexpr QRgb Standard[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
                               0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

// Rows 0 to 11 form the 6 × 6 × 6 web-safe cube, row 12 a grey step and row 13 the 16 standard
// colours. For (50, 30): column 4, row 2, so green Levels[2] 0x66, red RedsTop[0] 0xFF, blue
// Levels[4] 0xCC, giving #FF66CC.
QRgb grid(int x, int y)
{
    if (x % Cell == 0 || y % Cell == 0)
        return qRgb(0, 0, 0);
    const int column = x / Cell; // 0 to 17
    const int row = y / Cell;    // 0 to 13
    if (row < 12) {
        const int green = Levels[row % 6];
        const int red = (row < 6 ? RedsTop : RedsBottom)[column / 6];
        return qRgb(red, green, Levels[column % 6]);
    }
    if (column >= 16)
        return qRgb(0xFF, 0xFF, 0xFF);
    // Grey in steps of 0x11: column 0 is black and column 15 is 0xFFFFFF.
    if (row == 12)
        return qRgb(column * 0x11, column * 0x11, column * 0x11);
    // The table holds bare RGB; the top byte makes the colour opaque.
    return 0xFF000000 | Standard[column];
}

// Hue over the first six sevenths of the width, then fading to grey; from
// near black at the top through the full colour to near white at the bottom.
QRgb spectrum(int x, int y)
{
    // hueWidth is about 170.57, so x 171 to 198 fade from full to no saturation, grey at x 198;
    // lightness runs from about 0.003 at y 0 to 0.997 at y 154.
    const double hueWidth = Width * 6.0 / 7.0;
    const double lightness = (y + 0.5) / Height;
    double hue = x / hueWidth;
    double saturation = 1.0;
    if (x >= hueWidth) {
        hue = 0.0;
        saturation = 1.0 - (x - hueWidth) / (Width - 1 - hueWidth);
    }
    return QColor::fromHslF(float(std::min(hue, 0.9999)), float(std::clamp(saturation, 0.0, 1.0)),
                            float(lightness))
        .rgb();
}

QRgb greys(int x)
{
    // Depends on x only: x 0 gives grey 3 and x 198 gives 3 + 249 = 252.
    const int v = 3 + int(std::lround(x * 249.0 / (Width - 1)));
    return qRgb(v, v, v);
}

} // namespace

QRgb colorAt(int number, int x, int y)
{
    if (x < 0 || y < 0 || x >= Width || y >= Height)
        return qRgb(0, 0, 0);
    switch (number) {
    case 1: return grid(x, y);
    case 2: return spectrum(x, y);
    case 3: return greys(x);
    default: return qRgb(0, 0, 0);
    }
}

QImage image(int number)
{
    QImage picture(Width, Height, QImage::Format_RGB32);
    for (int y = 0; y < Height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < Width; ++x)
            line[x] = colorAt(number, x, y);
    }
    return picture;
}

// previous(2) is 1 and previous(1) stays 1, as next(3) stays 3.
int previous(int number)
{
    return number < 2 ? number : number - 1;
}

int next(int number)
{
    return number > 2 ? number : number + 1;
}

QString hex(QRgb color)
{
    return pColorToHex(qRed(color), qGreen(color), qBlue(color));
}

QStringList insertForms()
{
    return {QStringLiteral("barvu"), QStringLiteral("barvu písma"), QStringLiteral("barvu pozadí písma"),
            QStringLiteral("pozadí DIVu")};
}

// Only views 1 and 2 get an insertion. Form 0 inserts the colour text alone; forms 1 to 3 put the
// selection between an opening tag carrying the colour and its closing tag.
Request insertion(int form, const QString& color, const BuildContext& ctx)
{
    if (ctx.view != 1 && ctx.view != 2)
        return request::Nothing{};
    const QString& s = ctx.selection;
    switch (form) {
    case 0: return request::Snippet{color, QString(), QString(), false, false};
    case 1:
        return request::Snippet{QStringLiteral("<font color=\"") + color + QStringLiteral("\">"), s,
                                QStringLiteral("</font>"), false, true};
    case 2:
        return request::Snippet{QStringLiteral("<font style=\"background-color:") + color + QStringLiteral(";\">"),
                                s, QStringLiteral("</font>"), false, true};
    case 3:
        return request::Snippet{QStringLiteral("<div style=\"background-color:") + color + QStringLiteral(";\">"), s,
                                QStringLiteral("</div>"), false, true};
    default: return request::Nothing{};
    }
}

} // namespace velvane::palette
