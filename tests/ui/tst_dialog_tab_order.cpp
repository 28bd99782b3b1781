// The custom dialog windows keep their controls in the tab order users know.
#include "support/main_window_fixture.h"
#include "ui/dialogs/tag_dialog.h"

#include <QtTest>

using namespace velvane;

namespace {

// The controls Tab visits, by objectName: a widget without a name counts as
// the named control it belongs to, and a control with several parts counts once.
QStringList tabOrder(QDialog* d)
{
    QStringList names;
    // Follows the focus chain from the widget after the dialog until it comes back to the dialog
    // or ends at null, so each widget in the chain is seen once, in Tab order.
    for (QWidget* w = d->nextInFocusChain(); w && w != d; w = w->nextInFocusChain()) {
        // Widgets whose policy lacks the Tab bit, such as NoFocus or ClickFocus ones, are not
        // reached by Tab and are left out.
        if (!(w->focusPolicy() & Qt::TabFocus))
            continue;
        QWidget* named = w;
        // Climbs to the nearest ancestor with a name, stopping at the dialog; for example, an
        // unnamed inner line edit of a control named "Combo1" is reported as "Combo1".
        while (named && named != d && named->objectName().isEmpty())
            named = named->parentWidget();
        // A widget with no named ancestor below the dialog cannot be matched to a control, so it
        // is dropped.
        if (!named || named == d)
            continue;
        // Only a name equal to the one just added is merged, so two parts of one control count
        // once when they are adjacent, but twice if another control comes between them.
        if (names.isEmpty() || names.last() != named->objectName())
            names << named->objectName();
    }
    return names;
}

} // namespace

class TestDialogTabOrder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void customWindows_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("order");
        // Most rows end with OK and then Cancel; the wizard row names its own closing buttons
        // instead, and the remove-lines dialog expects nothing but these two.
        const QStringList okCancel{"cmdOK", "cmdCancel"};
        QTest::newRow("table") << "frmTable"
                               << QStringList{"Text1", "Text2", "Combo1", "Text3", "Option1", "Option2", "Text4",
                                              "Text5", "Text6", "Text7", "Text8", "Text9", "browse_Text9", "Text10"}
                                      + okCancel;
        QTest::newRow("list") << "frmList" << QStringList{"Text1", "Option1", "Option2", "Combo1"} + okCancel;
        QTest::newRow("image") << "frmImage"
                               << QStringList{"Text1", "Image2", "Combo1", "Text2", "Text3", "Text4", "Text5",
                                              "Text6", "Text7", "Text8", "Check1"}
                                      + okCancel;
        QTest::newRow("body") << "frmBody"
                              << QStringList{"Text1", "browse_Text1", "tColor(0)", "Check1", "tColor(1)", "tColor(2)",
                                             "tColor(3)", "tColor(4)", "Text2", "Text3", "chkCSS"}
                                     + okCancel;
        QTest::newRow("hyperlink") << "frmHyperlink"
                                   << QStringList{"Combo1", "Text1", "browse_Text1", "Combo2", "Text2", "Text4", "Text3"}
                                          + okCancel;
        QTest::newRow("text from file") << "frmTextFromFile" << QStringList{"Text1", "Image1", "cText"} + okCancel;
        QTest::newRow("head") << "frmHead"
                              << QStringList{"Text1", "Combo1", "Text2", "browse_Text2", "Text3", "Combo2", "Text4",
                                             "browse_Text4", "Text5"}
                                     + okCancel;
        QTest::newRow("meta") << "frmMeta"
                              << QStringList{"Combo1", "Combo2", "Text1", "cmdAdd", "cmdRemove", "List1"} + okCancel;
        QTest::newRow("background sound") << "frmBgSound" << QStringList{"Text1", "browse_Text1", "Text2"} + okCancel;
        QTest::newRow("transition") << "frmPrechod" << QStringList{"cboEfect", "Text1", "cboShow", "Command1"} + okCancel;
        QTest::newRow("scroll bar colours")
            << "frmScrollbar"
            << QStringList{"tColor(1)", "tColor(2)", "tColor(3)", "tColor(4)", "tColor(5)", "tColor(6)", "tColor(7)"}
                   + okCancel;
        QTest::newRow("wizard") << "frmWizard"
                                << QStringList{"Combo1",    "Text1",     "Combo3",       "Combo2",    "Text2",
                                               "cmdAdd",    "cmdRemove", "List1",        "Text4",     "browse_Text4",
                                               "tColor(0)", "Check1",    "tColor(1)",    "tColor(2)", "tColor(3)",
                                               "tColor(4)", "Text5",     "Text3",        "cmdCancel", "cmdBack",
                                               "cmdNext"};
        QTest::newRow("go to line") << "frmGotoLine" << QStringList{"Text1"} + okCancel;
        QTest::newRow("remove blank lines") << "frmRemoveLines" << okCancel;
    }
    void customWindows()
    {
        QFETCH(QString, dialog);
        test::MainWindowFixture f;
        BuildContext ctx;
        // The row's dialog name picks the model from the registry; a null result means the name is
        // unknown, and the row fails here.
        std::unique_ptr<DialogModel> model = DialogRegistry::instance().create(dialog, ctx);
        QVERIFY(model);
        model->load();
        // The window is built from the loaded model with the fixture's main window, and the
        // unique_ptr destroys it when the row ends.
        const std::unique_ptr<TagDialog> window = TagDialog::create(f.main, std::move(model));
        // QTEST compares against this row's "order" column, so the names, their order and their
        // number must all match.
        QTEST(tabOrder(window.get()), "order");
    }
};

QTEST_MAIN(TestDialogTabOrder)
#include "tst_dialog_tab_order.moc"
