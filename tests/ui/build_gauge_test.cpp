// The gauge's values for each step the build reports.
#include "ui/build_gauge.h"

#include <QTest>

using spritel::BuildPhase;
using spritel::ui::gaugeValues;

class BuildGaugeTest : public QObject {
    Q_OBJECT

private slots:
    void phasesGiveTheirValues()
    {
        QCOMPARE(gaugeValues({BuildPhase::Checked, 0, 5}), (std::vector<int>{1}));
        QCOMPARE(gaugeValues({BuildPhase::Reading, 0, 5}), (std::vector<int>{5}));
        QCOMPARE(gaugeValues({BuildPhase::Prepared, 0, 5}), (std::vector<int>{10, 12, 15}));
        QCOMPARE(gaugeValues({BuildPhase::Encoded, 5, 5}), (std::vector<int>{35}));
        QCOMPARE(gaugeValues({BuildPhase::Finished, 5, 5}), (std::vector<int>{45, 55, 65, 100, 0}));
    }

    // Lists of 80 entries or more step by 1: the gauge then passes 100 only past 85 entries.
    void entriesStepByTwoBelowEighty()
    {
        QCOMPARE(gaugeValues({BuildPhase::Encoding, 79, 79}), (std::vector<int>{15 + 2 * 79}));
        QCOMPARE(gaugeValues({BuildPhase::Encoding, 80, 80}), (std::vector<int>{15 + 80}));
        QCOMPARE(gaugeValues({BuildPhase::Encoding, 1, 80}), (std::vector<int>{16}));
    }
};

QTEST_GUILESS_MAIN(BuildGaugeTest)
#include "build_gauge_test.moc"
