// The current UI driver.
#include <atomic>

#include "win/ui_driver.h"

namespace qor::win {
namespace {

UiDriver& DefaultDriver() {
  static UiDriver driver;
  return driver;
}

// Null stands for the default driver.
std::atomic<UiDriver*> current{nullptr};

}  // namespace

UiDriver& CurrentUiDriver() {
  UiDriver* driver = current.load();
  return driver ? *driver : DefaultDriver();
}

// Returns the driver set before, null for the default, so passing the result back restores it. The
// pointer is not owned: the driver must outlive its use here.
UiDriver* SetUiDriver(UiDriver* driver) { return current.exchange(driver); }

PromptAnswer AskDriver(const PromptRequest& request) { return CurrentUiDriver().Prompt(request); }

void RefuseAnswer(const PromptRequest& request, std::string_view why) { CurrentUiDriver().AnswerRefused(request, why); }

}  // namespace qor::win
