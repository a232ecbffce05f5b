// The control conformance cases against the headless controls; the same
// cases run against the Qt widgets in gui_tst_controlconformance.

// core
#include "core/ui/HeadlessControls.h"

#include "../../conformance/ControlConformance.h"

// gtest
#include <gtest/gtest.h>

namespace quorvex::conformance {
namespace {

/// The user of the headless port: the simulated actions of HeadlessControls.
class HeadlessHarness : public Harness {
public:
    HeadlessHarness()
    {
        m_controls.setEventSink([this](int id, ControlEvent event) { record(id, event); });
    }

    IControl* find(int id) override { return m_controls.find(id); }
    void click(int id) override { m_controls.click(id); }
    void type(int id, std::string_view text) override { m_controls.setEditText(id, text); }
    void clickEntry(int id, int position) override { m_controls.clickListEntry(id, position); }
    void ctrlClickEntry(int id, int position) override { m_controls.ctrlClickListEntry(id, position); }
    void doubleClickEntry(int id, int position) override { m_controls.doubleClickListEntry(id, position); }
    void pickEntry(int id, int position) override { m_controls.selectComboEntry(id, position); }

private:
    HeadlessControls m_controls{kTemplate};
};

class HeadlessConformance : public ::testing::TestWithParam<Case> {};

TEST_P(HeadlessConformance, BehavesAsTheQtPort)
{
    HeadlessHarness harness;
    Checks checks;
    GetParam().run(harness, checks);
    EXPECT_TRUE(checks.failures().empty()) << checks.report();
}

INSTANTIATE_TEST_SUITE_P(Controls, HeadlessConformance, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace quorvex::conformance
