#include "ui/dialogs/dialog_windows.h"

#include "core/dialogs/dialog_rules.h"
#include "core/dialogs/image_dialogs.h"
#include "ui/app/main_window.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace velvane {

namespace {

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
                const auto answer = main.context().prompts->openFile(d);
                if (!answer)
                    return std::nullopt;
                return answer->path;
            });
    }

protected:
    void buildLayout() override
    {
        auto* fields = new QVBoxLayout;

        auto* top = new QFormLayout;
        auto* source = new QHBoxLayout;
        source->setSpacing(2);
        source->addWidget(fieldWidget(QStringLiteral("Text1")), 1);
        auto* browse = new QToolButton(this);
        browse->setObjectName(QStringLiteral("Image2"));
        browse->setIcon(QIcon::fromTheme(QStringLiteral("document-open-folder"),
                                         QIcon::fromTheme(QStringLiteral("document-open"))));
        browse->setToolTip(QStringLiteral("Vybrat soubor"));
        connect(browse, &QToolButton::clicked, this, [this] { browsePicture(); });
        source->addWidget(browse);
        top->addRow(labelFor(QStringLiteral("Text1")), source);
        addRow(top, QStringLiteral("Combo1"));
        addRow(top, QStringLiteral("Text2"));
        addRow(top, QStringLiteral("Text3"));
        fields->addLayout(top);

        auto* dimensions = new QFormLayout;
        addRow(dimensions, QStringLiteral("Text4"));
        addRow(dimensions, QStringLiteral("Text5"));
        auto* spacing = new QFormLayout;
        addRow(spacing, QStringLiteral("Text6"));
        addRow(spacing, QStringLiteral("Text7"));
        auto* groups = new QHBoxLayout;
        groups->addWidget(group(QStringLiteral("Rozměry:"), dimensions));
        groups->addWidget(group(QStringLiteral("Mezery:"), spacing));
        fields->addLayout(groups);

        auto* map = new QFormLayout;
        addRow(map, QStringLiteral("Text8"));
        fields->addLayout(map);
        fields->addWidget(fieldWidget(QStringLiteral("Check1")));

        auto* previewColumn = new QVBoxLayout;
        previewColumn->addWidget(new QLabel(QStringLiteral("Náhled obrázku:"), this));
        m_preview = new QLabel(this);
        m_preview->setObjectName(QStringLiteral("picPreview"));
        m_preview->setFixedSize(kPreviewWidth, kPreviewHeight);
        m_preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_preview->setFrameShape(QFrame::StyledPanel);
        previewColumn->addWidget(m_preview);
        previewColumn->addStretch(1);

        auto* columns = new QHBoxLayout;
        columns->addLayout(fields, 1);
        columns->addLayout(previewColumn);

        auto* layout = new QVBoxLayout(this);
        layout->addLayout(columns);
        layout->addLayout(okCancelRow());
    }

private:
    // The preview follows the picture last chosen; Cancel leaves it as it was.
    void browsePicture()
    {
        auto* image = dynamic_cast<ImageDialog*>(&model());
        if (!image)
            return;
        image->press(QStringLiteral("Image2"));
        prepare(); // shows the fields the model filled
        if (!image->picturePath().isEmpty())
            showPicture(image->picturePath());
    }

    // Larger pictures are squeezed into the box, smaller ones shown as they are.
    void showPicture(const QString& path)
    {
        const QImage image = QImageReader(path).read();
        if (image.isNull()) {
            m_preview->clear();
            return;
        }
        QPixmap picture = QPixmap::fromImage(image);
        if (picture.width() > kPreviewWidth || picture.height() > kPreviewHeight)
            picture = picture.scaled(kPreviewWidth, kPreviewHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_preview->setPixmap(picture);
    }

    QLabel* m_preview = nullptr;
};

} // namespace

void registerImageDialogWindows(const RegisterWindow& add)
{
    add(QStringLiteral("frmImage"), [](MainWindow& main, std::unique_ptr<DialogModel> model) {
        return new ImageWindow(main, std::move(model));
    });
}

} // namespace velvane
