#pragma once

#include "core/commands/request.h"

#include <QImage>
#include <QRgb>
#include <QStringList>

namespace velvane::palette {

// The three palettes of the "Barvy" page, 199 × 155 pixels each, drawn from
// their definitions: 1 the web-safe grid, 2 a spectrum, 3 a grey ramp.
inline constexpr int Count = 3;
inline constexpr int Width = 199;
inline constexpr int Height = 155;

// The colour of pixel (x, y) of palette number (1 to 3); black outside.
QRgb colorAt(int number, int x, int y);
// The whole picture of a palette, pixel for pixel colorAt.
QImage image(int number);

// Previous and next palette: the arrows stop at 1 and 3, nothing wraps.
int previous(int number);
int next(int number);

// "#RRGGBB" of a colour.
QString hex(QRgb color);

// The items of "Vložit jako:", in order: "barvu", "barvu písma",
// "barvu pozadí písma", "pozadí DIVu".
QStringList insertForms();

// What "Vložit" inserts: the colour text C in form 0 to 3, around the
// selection where the form wraps it.
Request insertion(int form, const QString& color, const BuildContext& ctx);

} // namespace velvane::palette
