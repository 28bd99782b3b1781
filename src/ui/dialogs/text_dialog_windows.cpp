#include "core/dialogs/text_dialogs.h"
#include "ui/app/app_context.h"
#include "ui/app/main_window.h"
#include "ui/dialogs/dialog_windows.h"
#include "ui/dialogs/char_map_window.h"
#include "ui/editor/code_editor.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace velvane {

namespace {

// "Hypertextový odkaz": the protocol list stands beside the source.
class HyperlinkWindow : public TagDialog {
public:
    using TagDialog::TagDialog;

protected:
    void buildLayout() override
    {
        auto* layout = new QVBoxLayout(this);
        auto* form = new QFormLayout;
        auto* source = new QHBoxLayout;
        source->addWidget(fieldWidget(QStringLiteral("Combo1")));
        QWidget* path = fieldWidget(QStringLiteral("Text1")); // the field with its browse icon
        source->addWidget(path, 1);
        form->addRow(labelFor(QStringLiteral("Text1")), source);
        for (const char* control : {"Combo2", "Text2", "Text4", "Text3"}) {
            QWidget* w = fieldWidget(QLatin1String(control));
            form->addRow(labelFor(QLatin1String(control)), w);
        }
        layout->addLayout(form);
        layout->addLayout(okCancelRow());
    }
};

// "Text ze souboru": the chosen file in a code editor the user may edit
// before it is inserted.
class TextFromFileWindow : public TagDialog {
public:
    TextFromFileWindow(MainWindow& main, std::unique_ptr<DialogModel> model) : TagDialog(main, std::move(model))
    {
        if (auto* m = dynamic_cast<TextFromFileDialog*>(&this->model())) {
            m->setOpenFile([&main](const QString& filter) -> std::optional<QString> {
                Prompts::FileDialog d;
                d.filter = filter;
                const auto answer = main.context().prompts->openFile(d);
                if (!answer || answer->path.isEmpty())
                    return std::nullopt;
                return answer->path;
            });
        }
    }

protected:
    void buildLayout() override
    {
        auto* layout = new QVBoxLayout(this);
        auto* row = new QHBoxLayout;
        QWidget* path = fieldWidget(QStringLiteral("Text1"));
        row->addWidget(labelFor(QStringLiteral("Text1")));
        row->addWidget(path, 1);
        if (auto* browse = qobject_cast<QPushButton*>(fieldWidget(QStringLiteral("Image1")))) {
            browse->setIcon(QIcon::fromTheme(QStringLiteral("document-open-folder"),
                                             QIcon::fromTheme(QStringLiteral("document-open"))));
            if (browse->icon().isNull())
                browse->setText(QStringLiteral("..."));
            browse->setToolTip(QStringLiteral("Vybrat soubor"));
            row->addWidget(browse);
        }
        layout->addLayout(row);

        m_preview = new CodeEditor(this);
        m_preview->setObjectName(QStringLiteral("cText"));
        m_preview->setMinimumSize(560, 320);
        connect(m_preview, &QsciScintilla::textChanged, this, [this] {
            if (!m_loadingPreview)
                model().setField(QStringLiteral("cText"), m_preview->Text());
        });
        layout->addWidget(m_preview, 1);
        layout->addLayout(okCancelRow());
        modelChanged();
    }

    void modelChanged() override
    {
        const QString text = model().field(QStringLiteral("cText"));
        if (!m_preview || m_preview->Text() == text)
            return;
        m_loadingPreview = true;
        m_preview->SetText(text);
        m_loadingPreview = false;
    }

private:
    CodeEditor* m_preview = nullptr;
    bool m_loadingPreview = false;
};

} // namespace

void registerTextDialogWindows(const RegisterWindow& add)
{
    add(QStringLiteral("frmHyperlink"), [](MainWindow& main, std::unique_ptr<DialogModel> model) -> TagDialog* {
        return new HyperlinkWindow(main, std::move(model));
    });
    add(QStringLiteral("frmSpecialChar"), [](MainWindow& main, std::unique_ptr<DialogModel> model) -> TagDialog* {
        return new SpecialCharWindow(main, std::move(model));
    });
    add(QStringLiteral("frmTextFromFile"), [](MainWindow& main, std::unique_ptr<DialogModel> model) -> TagDialog* {
        return new TextFromFileWindow(main, std::move(model));
    });
}

} // namespace velvane
