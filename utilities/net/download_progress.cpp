#include "utilities/net/download_progress.h"

#include "base/services.h"
#include "engine/hii/strings.h"
#include "generated/string_ids.h"
#include "platform/text/format.h"
#include "utilities/net/http_instance.h"

namespace utilities::net {
namespace {

constexpr uint64_t kProgressPeriod = Milliseconds(100);

}  // namespace

DownloadProgress::DownloadProgress()
    : title_(engine::GetEngineString(StringId::KestoNetwork)),
      message_(engine::GetEngineString(StringId::DownloadingFromInternet)) {
  post_ = Locate<POST_MANAGER_PROTOCOL>();
  if (post_ == nullptr) return;
  post_->ShowTextBox(TextBoxOperation::Open, title_.c_str(), message_.c_str(), nullptr, 0, &box_,
                     nullptr);
  if (auto timer =
          Event::Timer(TimerPeriodic, kProgressPeriod, SetFlagNotify, const_cast<bool*>(&due_))) {
    timer_ = std::move(*timer);
  }
  Progress().on_segment = [this] { Tick(); };
}

DownloadProgress::~DownloadProgress() {
  Progress().on_segment = nullptr;
  timer_.Close();
  if (post_ != nullptr) {
    post_->ShowTextBox(TextBoxOperation::Close, title_.c_str(), message_.c_str(), nullptr, 0, &box_,
                       nullptr);
  }
}

void DownloadProgress::Tick() {
  if (!due_) return;
  due_ = false;
  const TransferProgress& progress = Progress();
  const uint64_t percent = progress.expected != 0 ? progress.received * 100 / progress.expected : 0;
  // A server that stalls may send a byte now and then: the count shows that the download lives
  // while its percentage stands still.
  if (percent == shown_ && progress.received == shown_bytes_) return;
  shown_ = percent;
  shown_bytes_ = progress.received;
  const std::u16string message =
      message_ + u"\r\n" +
      platform::WideSPrint(engine::GetEngineString(StringId::DownloadBytesReceived),
                           progress.received);
  post_->ShowTextBox(TextBoxOperation::Update, title_.c_str(), message.c_str(), nullptr, percent,
                     &box_, nullptr);
}

}  // namespace utilities::net
