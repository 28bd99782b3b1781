#pragma once

#include "core/dialogs/dialog_model.h"
#include "core/tools/image_map.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace velvane {

class Prompts;

// "Klikací mapa": a picture, areas drawn over it and turned into area
// elements with their link targets (List1), and OK inserting the img and
// map elements. The value fields txtX, txtY, txtW, txtH and txtR show the
// current area in pixels. The mouse comes in pixels from the picture's
// top-left corner.
class ImageMapDialog : public DialogModel {
public:
    enum class Mouse { Press, Move, Release };
    // The size in pixels of the picture in a file; nothing when it cannot be
    // loaded.
    using PictureLoader = std::function<std::optional<QSize>(const QString& path)>;

    explicit ImageMapDialog(BuildContext& ctx);
    QString name() const override { return QStringLiteral("frmImageMap"); }
    QString caption() const override { return m_caption; }

    // Message boxes, the input box of Edit and the two Open dialogs. Without
    // them every box is answered as if closed.
    void setPrompts(Prompts* prompts) { m_prompts = prompts; }
    // Without one the context's pictureSize answers.
    void setPictureLoader(PictureLoader loader) { m_loader = std::move(loader); }

    // cmdOpenImage, cmdRemoveArea, cmdAdd, cmdEdit, cmdRemove, and the kind
    // menu's mnuRect and mnuCirc; cmdChange only drops that menu.
    bool press(const QString& control) override;
    DialogOutcome ok() override;
    // Cancel: asks; true when the dialog is to close.
    bool cancel();
    // Any other closing (the close box): true when it may close.
    bool mayClose();

    // The mouse on the picture (pBack), on the area's drag surface (imgRect)
    // and on a handle.
    void pictureMouse(Mouse m, QPoint px, bool leftButton);
    void areaMouse(Mouse m, QPoint px, bool leftButton);
    void handleMouse(AreaHandle h, Mouse m, QPoint px);

    const ImageMapGeometry& geometry() const { return m_geometry; }
    QString imagePath() const { return m_imagePath; }
    // The picture file last loaded, as the Open dialog gave it.
    QString pictureFile() const { return m_pictureFile; }
    QStringList entries() const;
    bool closingConfirmed() const { return m_closingConfirmed; }

private:
    // ImagePath and LinkPath as the Path setting takes them from a chosen
    // file; nothing when the setting takes no path.
    std::optional<QString> takenPath(const QString& chosen) const;
    std::optional<QString> openFile(const QString& filter);
    void warn(const QString& text);
    void showValues();
    void openImage();
    void addArea();
    void editEntry();
    void removeEntry();
    void setEntries(const QStringList& entries);

    Prompts* m_prompts = nullptr;
    PictureLoader m_loader;
    ImageMapGeometry m_geometry;
    QString m_caption = QStringLiteral("Klikací mapa");
    QString m_imagePath;
    QString m_linkPath;
    QString m_pictureFile;
    bool m_closingConfirmed = false;
};

} // namespace velvane
