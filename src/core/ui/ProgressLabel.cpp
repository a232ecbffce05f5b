// The label of a progress dialog, the same in every port.
#include "UiPort.h"

namespace quorvex {

std::string progressLabel(const ProgressTask& task, bool cancelled)
{
    const std::string step = task.stepText();
    if (cancelled)
        return step.empty() ? "Cancelling..." : step;
    const int left = task.secondsLeft();
    const std::string time = left >= 0 ? "About " + std::to_string(left) + " s left" : "Working...";
    return step.empty() ? time : step + "\n" + time;
}

} // namespace quorvex
