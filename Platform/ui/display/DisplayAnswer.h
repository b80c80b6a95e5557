#pragma once

#include <string>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace ui {

// Sets a text answer of the display's server (the page's files, the view tree), deflated with
// gzip's quickest level when the browser takes gzip. The HTTP library would otherwise compress
// text with brotli at its slowest quality, which costs tens of milliseconds a tree: more than
// the rest of a tap. Small answers go as they are.
class DisplayAnswer {
  public:
    static void setText(const httplib::Request& req, httplib::Response& res, std::string body,
                        const std::string& type);
};

}  // namespace ui
