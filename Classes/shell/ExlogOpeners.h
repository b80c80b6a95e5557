#pragma once

// The screens of the exercise log that other screens open.
class ExlogOpeners {
  public:
    virtual ~ExlogOpeners() = default;
};
