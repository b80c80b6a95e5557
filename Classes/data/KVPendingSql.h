#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/data/SqlValue.h"

// One deferred statement with the values bound to its parameters. `data` and `dataList` only keep
// the measurement value and the cached list that the statement writes alive until it has run;
// nothing reads them back.
struct KVPendingSql {
    KVPendingSql(std::string sql, std::shared_ptr<const void> data = nullptr,
                 std::shared_ptr<const void> dataList = nullptr)
        : sql(std::move(sql)), data(std::move(data)), dataList(std::move(dataList)) {}
    KVPendingSql(std::string sql, std::vector<SqlValue> values,
                 std::shared_ptr<const void> data = nullptr,
                 std::shared_ptr<const void> dataList = nullptr)
        : sql(std::move(sql)),
          values(std::move(values)),
          data(std::move(data)),
          dataList(std::move(dataList)) {}

    std::string sql;
    std::vector<SqlValue> values;
    std::shared_ptr<const void> data;
    std::shared_ptr<const void> dataList;
};
