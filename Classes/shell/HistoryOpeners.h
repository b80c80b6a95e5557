#pragma once

// The screens of the training history and reports that other screens open.
class HistoryOpeners {
  public:
    virtual ~HistoryOpeners() = default;
};
