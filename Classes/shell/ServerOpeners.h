#pragma once

// The screens of the vendor's server that other screens open.
class ServerOpeners {
  public:
    virtual ~ServerOpeners() = default;
};
