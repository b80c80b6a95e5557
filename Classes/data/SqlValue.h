#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// A NULL bound as a value.
struct SqlNull {};

// One value bound to a statement parameter, kept for statements that run later or in batches.
using SqlValue = std::variant<SqlNull, std::int64_t, double, std::string>;

// A number as a statement text would have written it with at most six decimals: a whole
// number is an integer, anything else the real the six decimals give.
SqlValue sqlReal(double value);
// A number rounded to a whole one; a value that is not finite is 0.
std::int64_t sqlWhole(double value);

// A statement text and the values of its parameters, in order.
struct BoundSql {
    std::string sql;
    std::vector<SqlValue> values;
};

// "?,?,...": one parameter for each of `count` values of an IN list.
std::string sqlParameters(size_t count);
// The values of an IN list of whole numbers.
std::vector<SqlValue> sqlInts(const std::vector<int>& values);
