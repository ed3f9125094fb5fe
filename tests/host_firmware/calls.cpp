#include "tests/host_firmware/calls.h"

#include <gtest/gtest.h>

#include <utility>

namespace host {

void Calls::Fail(Call call, EFI_STATUS status, size_t nth) {
  Record& record = records_[static_cast<size_t>(call)];
  record.failing_call = record.count + nth;
  record.status = status;
}

void Calls::FailAlways(Call call, EFI_STATUS status) {
  Record& record = records_[static_cast<size_t>(call)];
  record.failing_call = 0;
  record.status = status;
}

void Calls::Restore(Call call) { FailAlways(call, EFI_SUCCESS); }

bool Calls::WillFail(Call call) const {
  return records_[static_cast<size_t>(call)].status != EFI_SUCCESS;
}

size_t Calls::Count(Call call) const { return records_[static_cast<size_t>(call)].count; }

EFI_STATUS Calls::Enter(Call call) {
  Record& record = records_[static_cast<size_t>(call)];
  ++record.count;
  if (record.failing_call == 0) return record.status;
  if (record.failing_call != record.count) return EFI_SUCCESS;
  return std::exchange(record.status, EFI_SUCCESS);
}

void ReportMisuse(const std::string& what) { ADD_FAILURE() << "Firmware: " << what; }

}  // namespace host
