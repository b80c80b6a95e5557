#pragma once

// The screens of the fitness web services and the health store that other screens open.
class ServicesOpeners {
  public:
    virtual ~ServicesOpeners() = default;
};
