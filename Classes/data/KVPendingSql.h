#pragma once

#include <memory>
#include <string>

// One deferred statement. `data` and `dataList` only keep the measurement value and the cached list
// that the statement writes alive until it has run; nothing reads them back.
struct KVPendingSql {
    KVPendingSql(std::string sql, std::shared_ptr<const void> data = nullptr,
                 std::shared_ptr<const void> dataList = nullptr)
        : sql(std::move(sql)), data(std::move(data)), dataList(std::move(dataList)) {}

    std::string sql;
    std::shared_ptr<const void> data;
    std::shared_ptr<const void> dataList;
};
