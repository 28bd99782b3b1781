/*
 * Registers the program settings window. It lays out every model field in order and starts a new
 * caption and framed form each time the field's frame name changes. Fields of one frame must
 * therefore come in sequence; a frame name that appears again later gets a second group.
 */
#include "ui/dialogs/dialog_windows.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace velvane {

namespace {

// "Nastavení programu": each group is a caption in the highlight colour above
// a plain frame holding its controls.
class SettingsDialogWindow : public TagDialog {
public:
    using TagDialog::TagDialog;

protected:
    void buildLayout() override
    {
        auto* layout = new QVBoxLayout(this);
        QString shownFrame;
        QFormLayout* form = nullptr;
        for (const DialogModel::Field& f : model().fields()) {
            // The !form test also starts a group for the first field when its frame name is empty.
            if (f.frame != shownFrame || !form) {
                shownFrame = f.frame;
                auto* caption = new QLabel(f.frame, this);
                // The caption is bold and drawn in the highlight colour so that it stands out
                // above its frame.
                caption->setForegroundRole(QPalette::Highlight);
                QFont bold = caption->font();
                bold.setBold(true);
                caption->setFont(bold);
                layout->addWidget(caption);
                auto* frame = new QFrame(this);
                frame->setFrameShape(QFrame::StyledPanel);
                form = new QFormLayout(frame);
                layout->addWidget(frame);
                // The caption's buddy is the first field of its group, so the caption's mnemonic
                // moves focus to that field.
                caption->setBuddy(fieldWidget(f.control));
            }
            addFieldRow(form, f.control);
        }
        layout->addLayout(okCancelRow());
    }
};

} // namespace

void registerSettingsDialogWindows(const RegisterWindow& add)
{
    add(QStringLiteral("frmSettings"), windowOf<SettingsDialogWindow>());
}

} // namespace velvane
