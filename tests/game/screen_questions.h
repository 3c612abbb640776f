#pragma once
// Every question a screen asks, with the way a child opens it: the back key (or, where the key
// answers otherwise, the back button) for "stop?", the skip button for "skip?".

struct ScreenQuestion {
    const char* name;
    int frame;             // the outer timeline's frame of the screen asking
    const char* question;  // the question's panel on that screen
    const char* opener;    // the button that asks it, or "" for the back key
};

inline constexpr ScreenQuestion kScreenQuestions[] = {
    {"washing: stop?", 4, "leave_panel", ""},       {"washing: skip?", 4, "skip_panel", "skip"},
    {"cleaning: stop?", 5, "leave_panel", ""},      {"cleaning: skip?", 5, "skip_panel", "skip"},
    {"hoof care: stop?", 6, "leave_panel", ""},     {"hoof care: skip?", 6, "skip_panel", "skip"},
    {"spa: stop?", 7, "leave_panel", ""},           {"spa: skip?", 7, "skip_panel", "skip"},
    {"catching: stop?", 15, "leave_panel", "back"}, {"vet: stop?", 19, "leave_panel", ""},
    {"vet: skip?", 19, "skip_panel", "skip"},       {"minigames: leave?", 20, "leave_panel", ""},
};
