#pragma once

#include "ManualClock.h"
#include "device/ByteLink.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace diurna::test {

// An in-process link. What the program writes is logged and handed to `onWrite`, which may
// queue an answer with feed(). A read takes what is queued; when that is less than asked for,
// the clock moves on by the time the port would have waited.
class FakeLink : public ByteLink {
  public:
    explicit FakeLink(ManualClock& clock) : clock_(clock) {}

    std::function<void(std::span<const uint8_t> written, FakeLink& link)> onWrite;
    // Set: every control-line call fails with this text.
    QString controlLineError;

    void feed(std::span<const uint8_t> bytes) {
        input_.insert(input_.end(), bytes.begin(), bytes.end());
    }
    void feed(const std::string& text) {
        feed(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }

    const std::vector<uint8_t>& written() const { return written_; }
    const std::vector<std::string>& controlCalls() const { return controlCalls_; }
    std::optional<int> configuredBaud() const { return baud_; }
    bool closed() const { return closed_; }

    Outcome configureLine(std::optional<int> baudRate) override {
        baud_ = baudRate;
        return succeeded();
    }
    void setTimeouts(const LinkTimeouts& timeouts) override { timeouts_ = timeouts; }
    void watchCancel(const CancelFlag*) override {}
    bool write(std::span<const uint8_t> bytes) override;
    using ByteLink::write;
    size_t read(std::span<uint8_t> buffer) override;
    bool flush() override { return true; }
    void discardInput() override { input_.clear(); }
    Outcome setDtr(bool on) override { return control(on ? "DTR+" : "DTR-"); }
    Outcome setRts(bool on) override { return control(on ? "RTS+" : "RTS-"); }
    void close() override { closed_ = true; }
    QString lastError() const override { return {}; }

  private:
    Outcome control(const char* call);

    ManualClock& clock_;
    LinkTimeouts timeouts_;
    std::deque<uint8_t> input_;
    std::vector<uint8_t> written_;
    std::vector<std::string> controlCalls_;
    std::optional<int> baud_;
    bool closed_ = false;
};

} // namespace diurna::test
