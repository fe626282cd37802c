// Fakes of the platform services for the tests. Install one with platform::ScopedService for
// the length of a test.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "plugin/platform/message_box.h"
#include "plugin/platform/module_file.h"
#include "plugin/platform/player_link.h"
#include "plugin/platform/service.h"
#include "plugin/platform/threads.h"

namespace dotmq::fakes {

// Message boxes that only remember what they were asked to show.
class RecordedMessageBoxes final : public platform::MessageBoxes {
  public:
    struct Box {
        platform::WindowHandle owner;
        std::string text;
        std::string caption;
    };
    void Show(platform::WindowHandle owner, const char* text, const char* caption) override;
    std::vector<Box> boxes;
};

// A module file name set by the test.
class InjectedModuleFile final : public platform::ModuleFile {
  public:
    explicit InjectedModuleFile(std::string name) : name_(std::move(name)) {}
    uint32_t GetFileName(platform::ModuleHandle module, char* out, uint32_t size) override;

  private:
    std::string name_;
};

// A player that answers from a script: each (lParam, wParam) query has an answer, a failure or
// a time-out (which the fake does not wait out, but adds to WaitedMs). Unscripted queries fail
// at once. Everything sent or posted is recorded, with the time-out each query asked for.
class ScriptedPlayer final : public platform::PlayerLink {
  public:
    struct Call {
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
        uint32_t timeoutMs;  // 0 for Send and Post
    };

    // The answer to the plain version query (SendMessage with lParam 0).
    intptr_t version = 0x2090;
    void Answer(intptr_t query, uintptr_t wParam, intptr_t answer);
    void AnswerText(intptr_t query, uintptr_t wParam, std::string text);
    // A text of wide characters (UTF-16 units) for QueryWideText.
    void AnswerWideText(intptr_t query, uintptr_t wParam, std::u16string text);
    // The player plays playlist entry `entry` (0-based): the playlist position is `entry`, and
    // that entry's file name and title queries answer `path` and `title`.
    void Plays(intptr_t entry, const std::string& path, const std::string& title);
    void Fail(intptr_t query, uintptr_t wParam);
    void TimeOut(intptr_t query, uintptr_t wParam);
    // A hung player: every query waits out its time-out and fails.
    void Hang(bool hung);
    // The player window is gone: every query fails at once, and its menu with it.
    void Vanish();
    // The thread that owns the player window and answers it (none unless set).
    void AnswerOn(std::thread::id thread);
    // How many times a thread posted itself WM_QUIT through the link.
    int QuitsPostedBy(std::thread::id thread);
    // Menu items by command id, with their state flags; no items means no system menu.
    std::map<uint32_t, uint32_t> menuItems;

    bool Query(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
               uint32_t timeoutMs, intptr_t* answer) override;
    bool QueryText(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                   intptr_t lParam, uint32_t timeoutMs, char* out, size_t capacity,
                   platform::TextCut* cut) override;
    bool QueryWideText(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                       intptr_t lParam, uint32_t timeoutMs, char16_t* out, size_t capacity,
                       platform::TextCut* cut) override;
    intptr_t Send(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                  intptr_t lParam) override;
    void Post(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
              intptr_t lParam) override;
    platform::MenuHandle GetSystemMenu(platform::WindowHandle window) override;
    uint32_t GetMenuState(platform::MenuHandle menu, uint32_t command) override;
    bool IsWindowThread(platform::WindowHandle window) override;
    bool WindowExists(platform::WindowHandle window) override;
    void PostQuitToThisThread() override;

    std::vector<Call> Calls();
    std::vector<Call> Posts();
    void ClearCalls();
    // The time a real player would have kept the caller waiting: the sum of the time-outs of
    // the queries that timed out.
    uint64_t WaitedMs();

  private:
    using Key = std::pair<intptr_t, uintptr_t>;
    // Records the call; true when the query is to time out (and adds its wait).
    bool Ask(uint32_t message, uintptr_t wParam, intptr_t lParam, uint32_t timeoutMs);
    std::mutex mutex_;
    std::map<Key, intptr_t> answers_;
    std::map<Key, std::string> texts_;
    std::map<Key, std::u16string> wideTexts_;
    std::map<Key, bool> timeOuts_;
    bool hung_ = false;
    bool gone_ = false;
    std::thread::id windowThread_;
    std::vector<std::thread::id> quitPosts_;
    uint64_t waitedMs_ = 0;
    std::vector<Call> calls_;
    std::vector<Call> posts_;
};

// A player link that passes every call on to `target` and calls BeforeAnswer before each query:
// the base of players that are slow or held up in answering.
class PlayerLinkWrapper : public platform::PlayerLink {
  public:
    explicit PlayerLinkWrapper(platform::PlayerLink& target) : target_(target) {}
    PlayerLinkWrapper(const PlayerLinkWrapper&) = delete;
    PlayerLinkWrapper& operator=(const PlayerLinkWrapper&) = delete;

    bool Query(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
               uint32_t timeoutMs, intptr_t* answer) override {
        BeforeAnswer();
        return target_.Query(window, message, wParam, lParam, timeoutMs, answer);
    }
    bool QueryText(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                   intptr_t lParam, uint32_t timeoutMs, char* out, size_t capacity,
                   platform::TextCut* cut) override {
        BeforeAnswer();
        return target_.QueryText(window, message, wParam, lParam, timeoutMs, out, capacity, cut);
    }
    bool QueryWideText(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                       intptr_t lParam, uint32_t timeoutMs, char16_t* out, size_t capacity,
                       platform::TextCut* cut) override {
        BeforeAnswer();
        return target_.QueryWideText(window, message, wParam, lParam, timeoutMs, out, capacity,
                                     cut);
    }
    intptr_t Send(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                  intptr_t lParam) override {
        return target_.Send(window, message, wParam, lParam);
    }
    void Post(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
              intptr_t lParam) override {
        target_.Post(window, message, wParam, lParam);
    }
    platform::MenuHandle GetSystemMenu(platform::WindowHandle window) override {
        return target_.GetSystemMenu(window);
    }
    uint32_t GetMenuState(platform::MenuHandle menu, uint32_t command) override {
        return target_.GetMenuState(menu, command);
    }
    bool IsWindowThread(platform::WindowHandle window) override {
        return target_.IsWindowThread(window);
    }
    bool WindowExists(platform::WindowHandle window) override {
        return target_.WindowExists(window);
    }
    void PostQuitToThisThread() override { target_.PostQuitToThisThread(); }

  protected:
    ~PlayerLinkWrapper() = default;
    // Called on the querying thread before the query goes to the target.
    virtual void BeforeAnswer() = 0;

  private:
    platform::PlayerLink& target_;
};

// Threads passed on to `target` (the system's by default), with every wait's time-out recorded
// and switches to make the event or the thread fail to start.
class RecordingThreads final : public platform::ThreadsWrapper {
  public:
    explicit RecordingThreads(
        platform::Threads& target = platform::SystemService<platform::Threads>())
        : ThreadsWrapper(target) {}

    bool failEvent = false;
    bool failThread = false;
    bool joinTimesOut = false;  // Join answers "still running" at once
    // The longest that one wait really waits; a longer time-out is still recorded as asked,
    // so a test can let a partner miss a 15 s time-out in a few milliseconds.
    std::atomic<uint32_t> waitCapMs{UINT32_MAX};

    platform::EventHandle MakeEvent() override;
    platform::WaitResult Wait(platform::EventHandle event, uint32_t timeoutMs) override;
    platform::ThreadHandle StartThread(platform::ThreadBody body, void* context,
                                       uint32_t* threadId) override;
    platform::ThreadHandle StartSteppableThread(platform::ThreadBody body, void* context,
                                                uint32_t* threadId) override;
    bool Join(platform::ThreadHandle thread, uint32_t timeoutMs) override;
    void Terminate(platform::ThreadHandle thread, uint32_t exitCode) override;
    platform::LockHandle MakeLock() override;
    void DeleteLock(platform::LockHandle lock) override;

    std::vector<uint32_t> Waits();
    int eventsMade = 0;
    int threadsStarted = 0;
    std::vector<uint32_t> joins;       // time-outs of the joins
    std::vector<uint32_t> forcedEnds;  // exit codes of the forced ends
    int locksMade = 0;
    int locksDeleted = 0;

  private:
    // False when a start is to fail; else counts it.
    bool CountStart();

    std::mutex mutex_;
    std::vector<uint32_t> waits_;
};

// A settings file in a fresh temporary folder, removed with the object.
class TempSettingsFile {
  public:
    explicit TempSettingsFile(const std::string& contents);
    ~TempSettingsFile();
    TempSettingsFile(const TempSettingsFile&) = delete;
    TempSettingsFile& operator=(const TempSettingsFile&) = delete;

    const char* Path() const { return path_.c_str(); }
    const std::string& Folder() const { return folder_; }
    void Rewrite(const std::string& contents);

  private:
    std::string folder_;
    std::string path_;
};

}  // namespace dotmq::fakes
