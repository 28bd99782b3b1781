/*
 * Registers the picture dialog's window: its attribute fields in captioned groups beside a
 * fixed-size preview label. The constructor gives the image model a file-open callback that asks
 * the app's prompts and returns the chosen full path, or nothing if the user cancels. The browse
 * button presses the model's Browse control, reloads the fields the model filled and, if the model
 * holds a picture path, reads that file and shows it in the preview.
 */
#include "ui/dialogs/dialog_windows.h"

#include "core/dialogs/dialog_rules.h"
#include "core/dialogs/image_dialogs.h"
#include "ui/app/main_window.h"

#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>

namespace velvane {

namespace {

// The preview box size in pixels; pictures larger than this are scaled to exactly this size.
constexpr int kPreviewWidth = 171;
constexpr int kPreviewHeight = 137;

// "Obrázek": the image's attributes beside a preview of the chosen picture.
class ImageWindow : public TagDialog {
public:
    ImageWindow(MainWindow& main, std::unique_ptr<DialogModel> model) : TagDialog(main, std::move(model))
    {
        // The full path of the chosen picture, not the one the user's path style makes.
        if (auto* image = dynamic_cast<ImageDialog*>(&this->model()))
            image->setOpenFile([&main](const QString& filter) -> std::optional<QString> {
                Prompts::FileDialog d;
                d.filter = filter;
                // No answer means the file dialog was cancelled, which the model receives as
                // nullopt.
                const auto answer = main.context().prompts->openFile(d);
                if (!answer)
                    return std::nullopt;
                return answer->path;
            });
    }

protected:
    void buildLayout() override
    {
        using namespace layout;
        QLayout* fields = column({
            form({labelled(frmImage::Source, row({{fieldWidget(frmImage::Source), 1}, browseButton()})),
                  fieldRow(frmImage::Align), fieldRow(frmImage::Border), fieldRow(frmImage::AltText)}),
            row({group(QStringLiteral("Rozměry:"), form({fieldRow(frmImage::Width), fieldRow(frmImage::Height)})),
                 group(QStringLiteral("Mezery:"),
                       form({fieldRow(frmImage::HorizontalSpace), fieldRow(frmImage::VerticalSpace)}))}),
            form({fieldRow(frmImage::UseMap)}),
            fieldWidget(frmImage::IsMap),
        });
        // The fields column gets the stretch, so the preview column keeps its own width.
        setLayout(column({row({{fields, 1}, previewColumn()}), okCancelRow()}));
    }

private:
    QWidget* browseButton()
    {
        auto* browse = new QToolButton(this);
        browse->setObjectName(frmImage::Browse);
        browse->setIcon(QIcon::fromTheme(QStringLiteral("document-open-folder"),
                                         QIcon::fromTheme(QStringLiteral("document-open"))));
        browse->setToolTip(QStringLiteral("Vybrat soubor"));
        connect(browse, &QToolButton::clicked, this, [this] { browsePicture(); });
        return browse;
    }

    QLayout* previewColumn()
    {
        m_preview = new QLabel(this);
        m_preview->setObjectName(QStringLiteral("picPreview"));
        m_preview->setFixedSize(kPreviewWidth, kPreviewHeight);
        m_preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_preview->setFrameShape(QFrame::StyledPanel);
        return layout::column(
            {new QLabel(QStringLiteral("Náhled obrázku:"), this), m_preview, layout::Item::stretch()});
    }

    // The preview follows the picture last chosen; Cancel leaves it as it was.
    void browsePicture()
    {
        auto* image = dynamic_cast<ImageDialog*>(&model());
        // With any other model type, the browse button does nothing.
        if (!image)
            return;
        image->press(frmImage::Browse);
        prepare(); // shows the fields the model filled
        if (!image->picturePath().isEmpty())
            showPicture(image->picturePath());
    }

    // Larger pictures are squeezed into the box, smaller ones shown as they are.
    void showPicture(const QString& path)
    {
        const QImage image = QImageReader(path).read();
        // An unreadable or non-image file clears the preview instead of keeping the old picture.
        if (image.isNull()) {
            m_preview->clear();
            return;
        }
        QPixmap picture = QPixmap::fromImage(image);
        // If either side exceeds the box, both sides are scaled to the box without keeping the
        // aspect ratio; for example, 342 by 137 and 200 by 50 both become 171 by 137.
        if (picture.width() > kPreviewWidth || picture.height() > kPreviewHeight)
            picture = picture.scaled(kPreviewWidth, kPreviewHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_preview->setPixmap(picture);
    }

    QLabel* m_preview = nullptr;
};

} // namespace

void registerImageDialogWindows(const RegisterWindow& add)
{
    // Written out in full, with the same effect as windowOf<ImageWindow>().
    add(QStringLiteral("frmImage"), [](MainWindow& main, std::unique_ptr<DialogModel> model) {
        return new ImageWindow(main, std::move(model));
    });
}

} // namespace velvane
