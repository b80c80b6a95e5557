// The vendor's server, RunKeeper and Under Armour on the loopback interface, for walking the
// program's service screens by hand. Writes the settings file that points the program at them
// and the certificate of the throwaway authority that signed them, which the program must
// trust; keeps a run and a strength activity of today at RunKeeper and a workout of today at
// Under Armour. Then reads commands, a line each, from standard input:
//
//   rk-item-garbage      the second RunKeeper activity answers 200 with a page that is no JSON
//   rk-feed-garbage      RunKeeper's activity feed answers 200 with a page that is no JSON
//   rk-revoked           RunKeeper answers every API request 401 {"reason":"Invalid token"}
//   rk-refuse, ua-refuse the sign-in page refuses (error=access_denied)
//   vendor SERVICE garbage|500|huge|stall   the vendor server answers SERVICE so from now on
//
//   kv_service_peers WORD CA_FILE SETTINGS_FILE [LOGIN PASSWORD EMAIL]
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/web/RunKeeperPeer.h"
#include "tests/support/web/TestCa.h"
#include "tests/support/web/UnderArmourPeer.h"
#include "tests/support/web/VendorServerPeer.h"

namespace {

// Today at the hour, as RunKeeper ("Tue, 1 Mar 2011 07:00:00", local) and Under Armour (UTC)
// write it.
std::string todayAt(const char* format, int hour, int minute, bool utc) {
    std::time_t now = std::time(nullptr);
    std::tm t = *std::localtime(&now);
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = 0;
    std::time_t at = std::mktime(&t);
    std::tm shown = utc ? *std::gmtime(&at) : *std::localtime(&at);
    char buf[64];
    std::strftime(buf, sizeof buf, format, &shown);
    return buf;
}

kvtest::PeerReply hostile(const std::string& kind) {
    if (kind == "500") return kvtest::PeerReply{.status = 500, .body = "Internal Server Error"};
    if (kind == "huge") return kvtest::PeerReply::huge(20 * 1024 * 1024);
    if (kind == "stall") return kvtest::PeerReply::stalled();
    return kvtest::PeerReply::garbage();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 7) {
        std::cerr << "usage: kv_service_peers WORD CA_FILE SETTINGS_FILE [LOGIN PASSWORD EMAIL]\n";
        return 2;
    }
    kvtest::VendorServerPeer vendor(argv[1]);
    if (argc == 7) vendor.addAccount(argv[4], {.password = argv[5], .email = argv[6]});
    kvtest::RunKeeperPeer rk("rk-walk", "rk-walk-secret");
    const auto offset = [] {
        std::time_t now = std::time(nullptr);
        return std::localtime(&now)->tm_gmtoff / 3600;
    }();
    rk.addActivity(kvtest::RunKeeperPeer::kFitness,
                   {{"start_time", todayAt("%a, %d %b %Y %H:%M:%S", 7, 30, false)},
                    {"utc_offset", offset},
                    {"type", "Running"},
                    {"total_distance", 5000},
                    {"duration", 1500},
                    {"source", "Watch"}});
    rk.addActivity(kvtest::RunKeeperPeer::kFitness,
                   {{"start_time", todayAt("%a, %d %b %Y %H:%M:%S", 12, 0, false)},
                    {"utc_offset", offset},
                    {"type", "Cycling"},
                    {"total_distance", 12000},
                    {"duration", 2400},
                    {"source", "Watch"}});
    kvtest::UnderArmourPeer ua("ua-walk", "ua-walk-secret");
    ua.addWorkout({{"start_datetime", todayAt("%Y-%m-%dT%H:%M:%SZ", 18, 0, true)},
                   {"name", "Evening ride"},
                   {"aggregates", {{"active_time_total", 1800}, {"distance_total", 9000}}}},
                  11);

    std::ofstream(argv[2]) << kvtest::TestCa::shared().certPem();
    const nlohmann::json settings = {
        {"vendorServerUrl", vendor.baseUrl()},    {"vendorWebUrl", vendor.baseUrl()},
        {"vendorMailSender", "mail@example.com"}, {"vendorScrambleWord", argv[1]},
        {"runKeeperClientID", "rk-walk"},         {"runKeeperClientSecret", "rk-walk-secret"},
        {"runKeeperWebUrl", rk.webUrl()},         {"runKeeperApiUrl", rk.apiUrl()},
        {"underArmourClientID", "ua-walk"},       {"underArmourClientSecret", "ua-walk-secret"},
        {"underArmourApiUrl", ua.apiUrl()},       {"underArmourAuthUrl", ua.authUrl()}};
    std::ofstream(argv[3]) << settings.dump(2) << "\n";
    std::cout << "vendor " << vendor.baseUrl() << "\nrunkeeper " << rk.apiUrl() << "\nunderarmour "
              << ua.apiUrl() << std::endl;

    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream words(line);
        std::string command, service, kind;
        words >> command >> service >> kind;
        if (command == "rk-item-garbage") {
            rk.peer().route("GET", std::string(kvtest::RunKeeperPeer::kFitness) + "/2",
                            {kvtest::PeerReply::garbage()});
        } else if (command == "rk-feed-garbage") {
            rk.peer().route("GET", kvtest::RunKeeperPeer::kFitness, {kvtest::PeerReply::garbage()});
        } else if (command == "rk-revoked") {
            for (const char* method : {"GET", "POST", "DELETE"})
                rk.peer().route(method, "/*",
                                {kvtest::PeerReply::json({{"reason", "Invalid token"}}, 401)});
        } else if (command == "rk-refuse") {
            rk.refusal = "access_denied";
        } else if (command == "ua-refuse") {
            ua.refusal = "access_denied";
        } else if (command == "vendor" && !service.empty()) {
            vendor.answer(service, hostile(kind));
        } else if (!command.empty()) {
            std::cout << "unknown: " << line << std::endl;
            continue;
        }
        std::cout << "ok: " << line << std::endl;
    }
    for (const auto& call : vendor.calls()) std::cout << call.service << "\n";
    return 0;
}
