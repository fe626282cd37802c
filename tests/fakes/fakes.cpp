/*
 * Test doubles that script what the plug-in's surroundings answer and record what it asked of
 * them. The player keeps its script in maps keyed by query number and wParam; a query arrives with
 * its number in lParam, is logged by Ask, and only then looked up. Its state is shared between the
 * test and the threads that query it, so the public methods take one mutex. The thread service
 * notes or refuses a call and hands the rest to Target(). The settings file is a real one in a
 * folder that lives as long as its object.
 */
#include "tests/fakes/fakes.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "plugin/platform/service.h"
#include "plugin/player/player_messages.h"

namespace dotmq::fakes {

namespace {

// Needs a size of at least 1, as size - 1 would wrap round at zero. The result is always
// terminated and the count leaves the terminator out: "abcde" into 4 bytes gives "abc" and returns
// 3.
size_t CopyCut(const std::string& text, char* out, size_t size) {
    const size_t length = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
    return length;
}

}  // namespace

void RecordedMessageBoxes::Show(platform::WindowHandle owner, const char* text,
                                const char* caption) {
    // A null text or caption is kept as an empty string, because a std::string cannot be built
    // from a null pointer.
    boxes.push_back({owner, text != nullptr ? text : "", caption != nullptr ? caption : ""});
}

uint32_t InjectedModuleFile::GetFileName(platform::ModuleHandle, char* out, uint32_t size) {
    if (out == nullptr || size == 0) {
        return 0;
    }
    return static_cast<uint32_t>(CopyCut(name_, out, size));
}

void ScriptedPlayer::Answer(intptr_t query, uintptr_t wParam, intptr_t answer) {
    std::lock_guard<std::mutex> hold(mutex_);
    // A new answer lifts an earlier TimeOut for the same key, which would otherwise still win in
    // Ask. Numbers, texts and wide texts have maps of their own, so setting one kind leaves the
    // others in place.
    timeOuts_.erase({query, wParam});
    answers_[{query, wParam}] = answer;
}

void ScriptedPlayer::AnswerText(intptr_t query, uintptr_t wParam, std::string text) {
    std::lock_guard<std::mutex> hold(mutex_);
    timeOuts_.erase({query, wParam});
    texts_[{query, wParam}] = std::move(text);
}

void ScriptedPlayer::Plays(intptr_t entry, const std::string& path, const std::string& title) {
    // Each of the three calls locks the mutex for itself, so it must not be held here, and another
    // thread's query may fall between them. Plays(3, path, title) answers the position query with
    // 3 and files both texts under wParam 3.
    Answer(player::kPlaylistPositionQuery.number, 0, entry);
    AnswerText(player::kEntryFileQuery, static_cast<uintptr_t>(entry), path);
    AnswerText(player::kEntryTitleQuery, static_cast<uintptr_t>(entry), title);
}

void ScriptedPlayer::AnswerWideText(intptr_t query, uintptr_t wParam, std::u16string text) {
    std::lock_guard<std::mutex> hold(mutex_);
    timeOuts_.erase({query, wParam});
    wideTexts_[{query, wParam}] = std::move(text);
}

// With nothing left under the key, the query fails at once and adds nothing to the waited time,
// unlike one marked by TimeOut.
void ScriptedPlayer::Fail(intptr_t query, uintptr_t wParam) {
    std::lock_guard<std::mutex> hold(mutex_);
    answers_.erase({query, wParam});
    texts_.erase({query, wParam});
    wideTexts_.erase({query, wParam});
    timeOuts_.erase({query, wParam});
}

void ScriptedPlayer::TimeOut(intptr_t query, uintptr_t wParam) {
    std::lock_guard<std::mutex> hold(mutex_);
    // Ask looks only for the key, not its value. The answers stay stored behind the mark.
    timeOuts_[{query, wParam}] = true;
}

void ScriptedPlayer::Hang(bool hung) {
    std::lock_guard<std::mutex> hold(mutex_);
    hung_ = hung;
}

void ScriptedPlayer::Vanish() {
    std::lock_guard<std::mutex> hold(mutex_);
    gone_ = true;
}

void ScriptedPlayer::AnswerOn(std::thread::id thread) {
    std::lock_guard<std::mutex> hold(mutex_);
    windowThread_ = thread;
}

int ScriptedPlayer::QuitsPostedBy(std::thread::id thread) {
    std::lock_guard<std::mutex> hold(mutex_);
    return static_cast<int>(std::count(quitPosts_.begin(), quitPosts_.end(), thread));
}

bool ScriptedPlayer::IsWindowThread(platform::WindowHandle) {
    std::lock_guard<std::mutex> hold(mutex_);
    return windowThread_ == std::this_thread::get_id();
}

bool ScriptedPlayer::WindowExists(platform::WindowHandle) {
    std::lock_guard<std::mutex> hold(mutex_);
    return !gone_;
}

void ScriptedPlayer::PostQuitToThisThread() {
    std::lock_guard<std::mutex> hold(mutex_);
    quitPosts_.push_back(std::this_thread::get_id());
}

// Returns true when the query times out; the caller must hold the mutex. False covers both a
// vanished window and a query ready for look-up, which is why the callers test gone_ as well.
// Nothing sleeps: the time-out is only added up, so two hung queries of 100 ms make WaitedMs 200.
// A vanished window fails without waiting even while hung.
bool ScriptedPlayer::Ask(uint32_t message, uintptr_t wParam, intptr_t lParam, uint32_t timeoutMs) {
    calls_.push_back({message, wParam, lParam, timeoutMs});
    if (!gone_ && (hung_ || timeOuts_.count({lParam, wParam}) != 0)) {
        waitedMs_ += timeoutMs;
        return true;
    }
    return false;
}

bool ScriptedPlayer::Query(platform::WindowHandle, uint32_t message, uintptr_t wParam,
                           intptr_t lParam, uint32_t timeoutMs, intptr_t* answer) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (Ask(message, wParam, lParam, timeoutMs) || gone_) {
        return false;
    }
    const auto found = answers_.find({lParam, wParam});
    if (found == answers_.end()) {
        return false;
    }
    // A caller that passes null still learns whether the query was answered.
    if (answer != nullptr) {
        *answer = found->second;
    }
    return true;
}

bool ScriptedPlayer::QueryText(platform::WindowHandle, uint32_t message, uintptr_t wParam,
                               intptr_t lParam, uint32_t timeoutMs, char* out, size_t capacity,
                               platform::TextCut* cut) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (Ask(message, wParam, lParam, timeoutMs) || gone_) {
        return false;
    }
    const auto found = texts_.find({lParam, wParam});
    // The call is already in the log by now, so a query without room for its text is still
    // recorded.
    if (found == texts_.end() || out == nullptr || capacity == 0) {
        return false;
    }
    platform::CopyPlayerText(found->second.c_str(), out, capacity, cut);
    return true;
}

bool ScriptedPlayer::QueryWideText(platform::WindowHandle, uint32_t message, uintptr_t wParam,
                                   intptr_t lParam, uint32_t timeoutMs, char16_t* out,
                                   size_t capacity, platform::TextCut* cut) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (Ask(message, wParam, lParam, timeoutMs) || gone_) {
        return false;
    }
    // Only AnswerWideText fills this map; a text set with AnswerText does not answer a wide query.
    const auto found = wideTexts_.find({lParam, wParam});
    if (found == wideTexts_.end() || out == nullptr || capacity == 0) {
        return false;
    }
    platform::CopyPlayerText(found->second.c_str(), out, capacity, cut);
    return true;
}

intptr_t ScriptedPlayer::Send(platform::WindowHandle, uint32_t message, uintptr_t wParam,
                              intptr_t lParam) {
    std::lock_guard<std::mutex> hold(mutex_);
    calls_.push_back({message, wParam, lParam, 0});
    // Any message with lParam 0 gets the version, and every other request gets 0, as does one to a
    // vanished window. The call is logged in each case.
    return lParam == 0 && !gone_ ? version : 0;
}

void ScriptedPlayer::Post(platform::WindowHandle, uint32_t message, uintptr_t wParam,
                          intptr_t lParam) {
    std::lock_guard<std::mutex> hold(mutex_);
    // A post to a vanished window leaves no record, whereas queries and sends are logged even
    // then.
    if (!gone_) {
        posts_.push_back({message, wParam, lParam, 0});
    }
}

platform::MenuHandle ScriptedPlayer::GetSystemMenu(platform::WindowHandle) {
    std::lock_guard<std::mutex> hold(mutex_);
    // The handle is the address of the item map itself; GetMenuState only checks it for null and
    // reads the member directly.
    return menuItems.empty() || gone_ ? nullptr : &menuItems;
}

uint32_t ScriptedPlayer::GetMenuState(platform::MenuHandle menu, uint32_t command) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (menu == nullptr || gone_) {
        return kNoMenuItem;
    }
    const auto found = menuItems.find(command);
    return found == menuItems.end() ? kNoMenuItem : found->second;
}

std::vector<ScriptedPlayer::Call> ScriptedPlayer::Calls() {
    std::lock_guard<std::mutex> hold(mutex_);
    // Returns a copy made under the lock, so a test can walk it while other threads go on asking.
    return calls_;
}

std::vector<ScriptedPlayer::Call> ScriptedPlayer::Posts() {
    std::lock_guard<std::mutex> hold(mutex_);
    return posts_;
}

void ScriptedPlayer::ClearCalls() {
    std::lock_guard<std::mutex> hold(mutex_);
    // Only the records go; the scripted answers, the time-outs, the hung and vanished states and
    // the quit posts stay.
    calls_.clear();
    posts_.clear();
    waitedMs_ = 0;
}

uint64_t ScriptedPlayer::WaitedMs() {
    std::lock_guard<std::mutex> hold(mutex_);
    return waitedMs_;
}

platform::EventHandle RecordingThreads::MakeEvent() {
    if (failEvent) {
        return nullptr;
    }
    ++eventsMade;
    return Target().MakeEvent();
}

platform::WaitResult RecordingThreads::Wait(platform::EventHandle event, uint32_t timeoutMs) {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        // Records the time asked for, not the capped one: with a cap of 5, a wait of 1000 is noted
        // as 1000 and passed on as 5. The lock is released before the wait, so other threads can
        // record theirs meanwhile.
        waits_.push_back(timeoutMs);
    }
    // Read once, so that the comparison and the wait use the same cap even if a test changes it in
    // between.
    const uint32_t cap = waitCapMs.load();
    return Target().Wait(event, timeoutMs < cap ? timeoutMs : cap);
}

// Shared by both ways of starting a thread. A refused start is not counted; one that is passed on
// counts whatever the target returns.
bool RecordingThreads::CountStart() {
    if (failThread) {
        return false;
    }
    ++threadsStarted;
    return true;
}

platform::ThreadHandle RecordingThreads::StartThread(platform::ThreadBody body, void* context,
                                                     uint32_t* threadId) {
    return CountStart() ? Target().StartThread(body, context, threadId) : nullptr;
}

platform::ThreadHandle RecordingThreads::StartSteppableThread(platform::ThreadBody body,
                                                              void* context, uint32_t* threadId) {
    return CountStart() ? Target().StartSteppableThread(body, context, threadId) : nullptr;
}

bool RecordingThreads::Join(platform::ThreadHandle thread, uint32_t timeoutMs) {
    joins.push_back(timeoutMs);
    // A forced time-out returns at once without asking the target, so the thread may still be
    // running afterwards.
    return joinTimesOut ? false : Target().Join(thread, timeoutMs);
}

void RecordingThreads::Terminate(platform::ThreadHandle thread, uint32_t exitCode) {
    forcedEnds.push_back(exitCode);
    Target().Terminate(thread, exitCode);
}

platform::LockHandle RecordingThreads::MakeLock() {
    ++locksMade;
    return Target().MakeLock();
}

void RecordingThreads::DeleteLock(platform::LockHandle lock) {
    ++locksDeleted;
    Target().DeleteLock(lock);
}

std::vector<uint32_t> RecordingThreads::Waits() {
    std::lock_guard<std::mutex> hold(mutex_);
    return waits_;
}

TempSettingsFile::TempSettingsFile(const std::string& contents) {
    // A writable array, because mkdtemp replaces the X characters in place and returns a pointer
    // into it; folder_ takes a copy before the array goes.
    char pattern[] = "/tmp/dotmq-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    folder_ = made != nullptr ? made : "/tmp";
    path_ = folder_ + "/vis_Dotmq.ini";
    Rewrite(contents);
}

TempSettingsFile::~TempSettingsFile() {
    // The file goes first, since rmdir removes only an empty folder.
    std::remove(path_.c_str());
    rmdir(folder_.c_str());
}

void TempSettingsFile::Rewrite(const std::string& contents) {
    // Opening with "wb" empties the file, so a shorter text leaves no tail of the one before, and
    // line ends are written as given. If the open fails, nothing is written and the caller is not
    // told.
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    if (file != nullptr) {
        std::fwrite(contents.data(), 1, contents.size(), file);
        std::fclose(file);
    }
}

}  // namespace dotmq::fakes
