/*
 * Maps the placeholder names used in templates and scripts to element ids, taken from the layout's
 * names and the page's constants.
 */
#include "PageIds.h"

#include "WebPage.h"
#include "WindowLayout.h"

namespace quindor::web::site {

const TemplateValues& PageIds() {
    namespace names = layout::names;
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // Renaming a key means renaming its placeholder wherever it is used.
    static const TemplateValues ids = {
        {"windowId", std::string(layout::kWindowName)},
        {"ageListId", std::string(names::kAgeList)},
        {"setId", std::string(names::kSet)},
        {"playId", std::string(names::kPlay)},
        {"endedId", page::kEnded},
        {"endedTextId", page::kEndedText},
        {"newGameId", page::kNewGame},
        {"newsId", page::kNews},
        {"reminderDialogId", page::kReminderDialog},
        {"reminderTitleId", page::kReminderTitle},
        {"reminderTextId", page::kReminderText},
        {"winDialogId", page::kWinDialog},
        {"winTitleId", page::kWinTitle},
        {"winTextId", page::kWinText},
        {"fatalDialogId", page::kFatalDialog},
        {"fatalTitleId", page::kFatalTitle},
        {"fatalTextId", page::kFatalText},
    };
    return ids;
}

}  // namespace quindor::web::site
