/*
 * Chooses how the policy file is read and brings both ways together in decipherAndDeliver(), which
 * passes the text on only when deciphering succeeds. The pass phrase is read first, and without
 * one the file is not touched. On a mobile platform the work continues in a routine; elsewhere it
 * is finished when loadPolicy() returns.
 */
#include "game/ads/PolicyLoad.h"

#include "engine/app/Application.h"
#include "engine/app/WebRequest.h"
#include "engine/log/Log.h"
#include "game/ads/AdsKeys.h"
#include "game/ads/PictureLoad.h"
#include "game/ads/PolicyCipher.h"
#include "game/ads/PolicyPassPhrase.h"

#include <memory>

namespace {

void decipherAndDeliver(const std::string& reader, const std::string& source,
                        const std::string& text, const std::string& passPhrase,
                        const PolicyDelivery& deliver) {
    const policy_cipher::Deciphered policy = policy_cipher::decipher(text, passPhrase);
    if (!policy.ok) {
        eng::Debug::logError(reader + ": content fault in " + source + ": " + policy.fault +
                             "; the policy texts keep their content");
        return;
    }
    deliver(policy.text);
}

// All parameters are values, because the routine can outlive the call to loadPolicy() that
// supplied them.
eng::Routine requestPolicy(std::string reader, std::string address, std::string passPhrase,
                           PolicyDelivery deliver) {
    const std::shared_ptr<eng::WebRequest> request = eng::WebRequest::get(address);
    co_await *request;
    if (request->failed()) {
        eng::Debug::log(FileNotFound);
        eng::Debug::logError(reader + ": " + request->error() +
                             "; the policy texts keep their content");
        co_return;
    }
    decipherAndDeliver(reader, address, request->data(), passPhrase, deliver);
}

} // namespace

// The path comes back whatever the outcome, so it is no sign of success.
std::string loadPolicy(eng::Behaviour& screen, const std::string& folder, PolicyDelivery deliver) {
    const std::string path = folder + "/" + std::string(GameFiles::UserContent);
    const std::optional<std::string> passPhrase = PolicyPassPhrase::read(screen);
    if (!passPhrase) {
        deliver(std::string(PolicyUnavailable));
        return path;
    }
    if (eng::Application::isMobilePlatform()) {
        // Here deliver may run after this function has returned, so whatever it captures must
        // still be valid then.
        screen.startRoutine(
            requestPolicy(screen.location(), path, *passPhrase, std::move(deliver)));
        return path;
    }
    const eng::LocalFile file = eng::readLocalFile(path);
    if (file.failed()) {
        eng::Debug::logError(screen.location() + ": " + file.error +
                             "; the policy texts keep their content");
        return path;
    }
    decipherAndDeliver(screen.location(), path, file.data, *passPhrase, deliver);
    return path;
}
