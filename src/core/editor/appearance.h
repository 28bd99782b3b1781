#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace velvane {

class SettingsStore;

inline constexpr int kElementColourCount = 31;
inline constexpr int kElementStyleCount = 12;

// The code editor's look as the settings keep it: colours by display-element
// index (red in the low byte, -1 for none of its own), font-style codes by
// kind of text, the options and the font.
struct EditorAppearance {
    std::array<int, kElementColourCount> colours{};
    std::array<int, kElementStyleCount> styles{};
    bool selBounds = true;
    bool displayLeftMargin = true;
    bool lineNumbering = true;
    bool lineToolTips = true;
    int lineNumberStyle = 1;
    int lineNumberStart = 1;
    bool fontBold = false;
    bool fontItalic = false;
    double fontSize = 9;
    bool fontStrikethrough = false;
    bool fontUnderline = false;
    QString fontName;
    bool colorSyntax = true;
    QString language; // written only

    friend bool operator==(const EditorAppearance&, const EditorAppearance&) = default;
};

struct AppearanceKey {
    const char* key;
    int index;
};

// Colour keys (section "Colors") in the order they are read and written.
const std::array<AppearanceKey, kElementColourCount>& appearanceColourKeys();
// Font-style keys (section "Data") in the order they are read and written.
const std::array<AppearanceKey, kElementStyleCount>& appearanceStyleKeys();
// The option and font keys of section "Data" in the order they are written.
const QStringList& appearanceOptionKeysWritten();

// Reads the stored set over `a` in the program's order: colours, options,
// font, colouring, styles. The first value that does not convert ends the
// reading: what was read before it is in `a`, the rest is left as it was.
// buttonFace is the colour number of the system's 3-D face, the default of
// the keys that default to it. False when the reading ended early.
bool readAppearance(const SettingsStore& store, int buttonFace, EditorAppearance& a);

// The set a fresh store gives; fontName stays empty (the editor keeps its own).
EditorAppearance defaultAppearance(int buttonFace);

// Writes the set in the program's order: colours, options and font, styles,
// language. The first write that fails ends the writing. False then.
bool writeAppearance(SettingsStore& store, const EditorAppearance& a);

// A font size as the settings write it: decimal, with a fraction only when
// there is one ("9", "9.75").
QString fontSizeText(double points);

} // namespace velvane
