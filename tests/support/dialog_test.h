#pragma once

#include "core/dialogs/dialog_model.h"

#include <QTest>

namespace velvane::test {

// A dialog model in a context of the test's making.
struct DialogFixture {
    BuildContext ctx;
    explicit DialogFixture(int view = 1, const QString& selection = QString())
    {
        ctx.view = view;
        ctx.selection = selection;
        ctx.now = QDateTime(QDate(2005, 5, 7), QTime(0, 53, 12));
    }
    std::unique_ptr<DialogModel> open(const QString& name, const QList<QPair<QString, QString>>& presets = {})
    {
        auto model = DialogRegistry::instance().create(name, ctx);
        if (model) {
            for (const auto& p : presets)
                model->setPreset(p.first, p.second);
            model->load();
        }
        return model;
    }
};

// Steps as velvane-gen takes them: "CONTROL=VALUE", "press:NAME",
// "press:TABS=N" (a tab from 1) or "select:LIST=ROW".
inline void run(DialogModel& m, const QStringList& steps)
{
    for (const QString& step : steps) {
        if (step.startsWith(QLatin1String("press:")) && step.contains(QLatin1Char('='))) {
            QVERIFY2(m.chooseTab(step.mid(6).section(QLatin1Char('='), 0, 0), step.section(QLatin1Char('='), 1).toInt()),
                     qPrintable(step));
        } else if (step.startsWith(QLatin1String("press:"))) {
            QVERIFY2(m.press(step.mid(6)), qPrintable(step));
        } else if (step.startsWith(QLatin1String("select:"))) {
            QVERIFY2(m.selectRow(step.mid(7).section(QLatin1Char('='), 0, 0), step.section(QLatin1Char('='), 1).toInt()),
                     qPrintable(step));
        } else {
            m.setField(step.section(QLatin1Char('='), 0, 0), step.section(QLatin1Char('='), 1));
        }
    }
}

// The snippet of an outcome, or an empty one when it is something else.
inline request::Snippet snippetOf(const DialogOutcome& o)
{
    const auto* s = std::get_if<request::Snippet>(&o.request);
    return s ? *s : request::Snippet{};
}

} // namespace velvane::test
