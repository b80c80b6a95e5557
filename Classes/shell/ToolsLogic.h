#pragma once

#include <optional>
#include <string>

// The rules of the tools screen: its four sections, each row's text key, icon and choice, and
// which user file the rows of the first section stand for. No views.
class ToolsLogic {
  public:
    enum class Choice {
        UserFile,  // the row's file: its properties, or the new-file choice for a free slot
        AllFiles,
        Backup,
        Restore,
        Account,
        Article,
        Protein,
        Glossary,
        Settings,
        OpenFileProps,
    };
    struct Row {
        Choice choice;
        std::string icon;     // themed picture name; empty: none (files use the current mark)
        std::string article;  // the article's page for Choice::Article
    };

    static constexpr int kSections = 4;
    static int numberOfRows(int section);
    // Section 0 is numbered 1 in the texts' keys.
    static std::string headerKey(int section);
    static std::string rowKey(int section, int row);
    static std::optional<Row> row(int section, int row);
    // 0 for row 0, the open file (1 while file 0 is open) for row 1, -1 for all files.
    static int fileIdForRow(int row, int openFileId);
};
