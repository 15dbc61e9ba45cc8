/*
 * Checks the user's password through PAM and reports the outcome to a reply. evaluatePolicy moves
 * the work to a global queue, where PAM calls converse for its prompts; converse shows a panel on
 * the main thread and blocks until it is answered. The main loop must therefore keep running
 * during a check. A Conversation on the worker's stack carries the reason in and the cancellation
 * out.
 */
#include "Platform/LocalAuthentication/LAContext.h"

#include <pwd.h>
#include <security/pam_appl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "Platform/AppKit/Application.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Dispatch/Semaphore.h"
#include "Platform/LocalAuthentication/PasswordPanel.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(LAContext, "LAContext", .alloc = objc::allocate<LAContext>);

namespace {

std::mutex folderMutex;
std::optional<std::filesystem::path> pamFolder;

std::optional<std::filesystem::path> configurationFolder() {
  std::lock_guard lock(folderMutex);
  return pamFolder;
}

std::optional<std::string> currentUserName() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
    return std::nullopt;
  return std::string(found->pw_name);
}

void wipe(std::string& secret) {
  // Clearing alone would leave the characters in memory, and a plain memset before it could be
  // optimized away.
  explicit_bzero(secret.data(), secret.size());
  secret.clear();
}

struct Conversation {
  std::string reason;
  bool cancelled = false;
};

// Asks on the main thread and waits for the answer; the calling thread is PAM's worker.
std::optional<std::string> askOnMainThread(const std::string& reason, const std::string& prompt) {
  struct Answer {
    dispatch::Semaphore done;
    std::optional<std::string> password;
  };
  // Shared by both threads: the waiter may return while the main thread is still inside signal,
  // and the semaphore must outlive that call.
  const auto answer = std::make_shared<Answer>();
  Application::shared()->performOnMainLoop([answer, reason, prompt] {
    const auto panel = std::make_shared<PasswordPanel>(reason, prompt);
    answer->password = panel->run();
    answer->done.signal();
  });
  answer->done.wait();
  return std::move(answer->password);
}

void freeResponses(pam_response* responses, int count) {
  for (int i = 0; i < count; ++i)
    if (responses[i].resp) {
      explicit_bzero(responses[i].resp, std::strlen(responses[i].resp));
      std::free(responses[i].resp);
    }
  std::free(responses);
}

int converse(int count, const pam_message** messages, pam_response** responses, void* context) {
  auto& conversation = *static_cast<Conversation*>(context);
  if (count <= 0 || count > PAM_MAX_NUM_MSG) return PAM_CONV_ERR;
  auto* replies = static_cast<pam_response*>(std::calloc(static_cast<std::size_t>(count), sizeof(pam_response)));
  if (!replies) return PAM_BUF_ERR;
  for (int i = 0; i < count; ++i) {
    const int style = messages[i]->msg_style;
    // Messages that ask nothing keep a null response, as PAM expects one entry per message: for a
    // notice followed by a password prompt, entry 0 stays null and entry 1 holds the answer.
    if (style != PAM_PROMPT_ECHO_OFF && style != PAM_PROMPT_ECHO_ON) continue;
    std::optional<std::string> typed = askOnMainThread(conversation.reason, messages[i]->msg ? messages[i]->msg : "");
    if (!typed) {
      // PAM reports only a failure; this flag lets authenticate tell a cancelled panel from a
      // wrong password.
      conversation.cancelled = true;
      freeResponses(replies, count);
      return PAM_CONV_ERR;
    }
    // PAM releases the responses with free, so they must come from malloc, not from new.
    replies[i].resp = strdup(typed->c_str());
    wipe(*typed);
    if (!replies[i].resp) {
      freeResponses(replies, count);
      return PAM_BUF_ERR;
    }
  }
  *responses = replies;
  return PAM_SUCCESS;
}

ErrorRef authenticate(const std::string& user, const std::string& reason) {
  Conversation conversation{reason};
  const pam_conv conv{&converse, &conversation};
  pam_handle_t* handle = nullptr;
  const auto folder = configurationFolder();
  int status = pam_start_confdir(LAContext::pamService, user.c_str(), &conv, folder ? folder->c_str() : nullptr, &handle);
  if (status == PAM_SUCCESS) status = pam_authenticate(handle, 0);
  // A right password is not enough: this step refuses, for instance, an expired account. pam_end
  // then gets the status of the last step that ran.
  if (status == PAM_SUCCESS) status = pam_acct_mgmt(handle, 0);
  if (handle) pam_end(handle, status);
  if (status == PAM_SUCCESS) return nullptr;
  return LAContext::error(conversation.cancelled ? LAContext::userCancel : LAContext::authenticationFailed);
}

}  // namespace

ErrorRef LAContext::error(ErrorCode code) {
  const char* description = "Authentication failed.";
  switch (code) {
    case authenticationFailed: break;
    case userCancel: description = "Canceled by user."; break;
    case passcodeNotSet: description = "No password is set for this user."; break;
    case biometryNotAvailable: description = "Biometry is not available on this device."; break;
  }
  return Error::make(errorDomain, code, {{LocalizedDescriptionKey, description}});
}

Result<void> LAContext::canEvaluatePolicy(Policy policy) const {
  if (policy != Policy::deviceOwnerAuthentication) return failure(error(biometryNotAvailable));
  if (!currentUserName()) return failure(error(passcodeNotSet));
  return {};
}

void LAContext::evaluatePolicy(Policy policy, std::string localizedReason, Reply reply) const {
  // A refusal is replied on the calling thread before this returns; otherwise the reply runs later
  // on the global queue.
  if (auto available = canEvaluatePolicy(policy); !available) {
    reply(false, available.error());
    return;
  }
  dispatch::Queue::global().async([user = *currentUserName(), reason = std::move(localizedReason),
                                   reply = std::move(reply)] {
    const ErrorRef failed = authenticate(user, reason);
    reply(failed == nullptr, failed);
  });
}

void LAContext::setPAMConfigurationFolder(std::optional<std::filesystem::path> folder) {
  std::lock_guard lock(folderMutex);
  pamFolder = std::move(folder);
}

}  // namespace ns
