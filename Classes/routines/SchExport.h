#pragma once

#include <memory>
#include <vector>

#include "Classes/context/KVScreenContext.h"

class ELDay;
class Schedule;
struct KVExportRequest;

// The schedule written for sending: one page of the planned routine day of every day and
// session of the schedule, as training days without logged values ("Kalvora_Scheduled_Workouts"),
// zipped when sent from the device.
class SchExport {
  public:
    explicit SchExport(const KVScreenContext& context) : ctx_(context) {}

    // Writes the page (and the zip) and fills the request's file; false when a file cannot be
    // written.
    bool write(const Schedule& schedule, KVExportRequest& request);
    // The log days of the page: one per day and session slot whose routine day is loaded,
    // filled as of the later of its date and today and keyed at its date and session.
    std::vector<std::shared_ptr<ELDay>> logDays(const Schedule& schedule);

  private:
    KVScreenContext ctx_;
};
