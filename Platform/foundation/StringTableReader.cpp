/*
 * Fills a string table from JSON by handling parser events. The parser reports each token to a
 * Reader, which remembers the latest top-level key, stores a text that follows it, and counts
 * nesting to pass over deeper values. Texts go straight into the caller's map, so those read
 * before an error stay there.
 */
#include "Platform/foundation/StringTableReader.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <utility>

namespace fnd {
namespace {

// A handler returns true to go on and false to end the parse, with the reason left in error_.
class Reader final : public nlohmann::json_sax<nlohmann::json> {
  public:
    explicit Reader(std::map<std::string, std::string>& table) : table_(table) {}
    const std::string& error() const { return error_; }

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool string(string_t& text) override {
        // Depth 1 is directly inside the outer object. In {"a":"x","b":{"c":"y"}} the text x is
        // stored under a, while y arrives at depth 2 and is dropped.
        if (depth_ == 1) table_.insert_or_assign(std::move(key_), std::move(text));
        return value();
    }
    bool key(string_t& name) override {
        if (depth_ == 1) key_ = std::move(name);
        return true;
    }
    bool start_object(std::size_t) override {
        ++depth_;
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        // Refused here because an outer array would raise the depth to 1, and its strings would
        // then be stored as if they had keys.
        if (depth_ == 0) return fail("not a JSON object");
        ++depth_;
        return true;
    }
    bool end_array() override {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        return fail(e.what());
    }

  private:
    // Only the object's own values are texts of the table; a value outside any object means
    // the bytes are no table.
    bool value() { return depth_ > 0 || fail("not a JSON object"); }
    bool fail(std::string why) {
        error_ = std::move(why);
        return false;
    }

    std::map<std::string, std::string>& table_;
    std::string key_;
    std::string error_;
    int depth_ = 0;
};

}  // namespace

std::optional<std::string> StringTableReader::read(const std::string& bytes,
                                                   std::map<std::string, std::string>& table) {
    Reader reader(table);
    try {
        // A syntax error makes parse_error() return false, so it comes out as a false result with
        // the message in error().
        if (nlohmann::json::sax_parse(bytes, &reader)) return std::nullopt;
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
    return reader.error();
}

}  // namespace fnd
