#pragma once

// What the home screen is to tell when it next shows.
struct ShellState {
    // The hint about the user files: another user's data arrived in the friend's file.
    bool needHintFiles = false;
};
