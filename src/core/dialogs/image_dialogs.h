#pragma once

#include "core/dialogs/dialog_fields.h"
#include "core/dialogs/dialog_model.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace velvane {

// "Obrázek": an image tag. Its browse icon Image2 asks the Open dialog itself,
// so Text1 takes the picture's full path whatever PastePathStyle says, and the
// picture's natural size goes into Text4 and Text5.
class ImageDialog : public DialogModel {
public:
    // The Open dialog: the chosen file's full path, nothing when cancelled.
    using OpenFile = std::function<std::optional<QString>(const QString& filter)>;

    explicit ImageDialog(BuildContext& ctx);
    QString name() const override { return QStringLiteral("frmImage"); }
    QString caption() const override { return QStringLiteral("Obrázek"); }

    // Image2: the Open dialog with sFilterImagesAlt; a cancelled one changes nothing.
    bool press(const QString& control) override;
    DialogOutcome ok() override;

    // Without one the context's browseFile answers.
    void setOpenFile(OpenFile openFile) { m_openFile = std::move(openFile); }
    // The picture last chosen with Image2, as the Open dialog gave it (empty when none).
    QString picturePath() const { return m_picturePath; }

protected:
    void changed(const QString& control) override;

private:
    void choosePicture(const QString& path);
    void own(const QString& control, const QString& value);

    OpenFile m_openFile;
    QString m_picturePath;
    QStringList m_own; // fields Image2 set and the user has not retyped since
};

} // namespace velvane
