#pragma once

// The screens of the application shell that other screens open.
class ShellOpeners {
  public:
    virtual ~ShellOpeners() = default;

    virtual void showTools() = 0;
    // The protein articles.
    virtual void showProtein() = 0;
    // The action sheet of the user files.
    virtual void showFileMenu() = 0;
    // Presents the help page of the topic.
    virtual void showHelpTopic(int topic) = 0;
};
