/*
 * Plays a user who mails the log from the device, with the mail composer made available and the
 * documents folder redirected for as long as the object lives. A send presents the screen, types
 * the address, taps start, reads the composer's message and then picks up the sent copy from the
 * outbox folder. When a step fails, the later ones are skipped and their results keep their
 * initial values. The received attachment can then be unpacked to list what it holds.
 */
#include "tests/support/screens/DeviceMailSend.h"

#include <algorithm>
#include <fstream>
#include <memory>

#include "Classes/entities/KVZip.h"
#include "Classes/server/EmailTheLogController.h"
#include "Platform/foundation/DocumentsFolder.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MailComposeViewController.h"
#include "Platform/ui/MailComposer.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"

namespace kvtest {

DeviceMailSend::DeviceMailSend() {
    ui::MailComposer::setCanSendMail(true);
    fnd::DocumentsFolder::set(documents_.path());
}

DeviceMailSend::~DeviceMailSend() {
    // Both settings are static and would carry over into the tests that follow.
    fnd::DocumentsFolder::set({});
    ui::MailComposer::setCanSendMail(std::nullopt);
}

DeviceMailSend::Sent DeviceMailSend::send(TestScreenContext& ctx, ui::ViewController& from,
                                          const std::string& address) {
    Sent sent;
    auto screen =
        std::make_shared<EmailTheLogController>(ctx.context(), ctx.emailSetup, ctx.emailExporter);
    from.presentViewController(screen, false);
    auto& driver = ctx.driver();
    driver.settle();
    auto* sender = driver.find<ui::SegmentedControl>("sgmFrom");
    auto* field = driver.find<ui::TextField>("txtEmail");
    auto* start = driver.find<ui::Button>("btnStart");
    sent.offered = sender != nullptr && !sender->isHidden();
    // The selection counts just when the control is visible; the test of `offered` also keeps a
    // missing control from being dereferenced.
    sent.chosen = sent.offered && sender->selectedSegmentIndex() == 1;
    if (field != nullptr && start != nullptr && driver.type(*field, address) &&
        driver.tap(*start)) {
        // Time on the manual clock moves only by hand, so work due within 0.15 s is run here
        // before the composer is looked for.
        ctx.loop().advance(0.15);
        auto* composer =
            dynamic_cast<ui::MailComposeViewController*>(screen->presentedViewController());
        if (composer != nullptr) {
            const auto message = composer->message();
            // With no attachment or several, the attachment's name and data stay unset.
            if (message.attachments.size() == 1) {
                sent.attachmentName = message.attachments[0].fileName;
                sent.attachment = message.attachments[0].data;
            }
            if (composer->userSend()) {
                // Each file read replaces the one before, so of several in the outbox the last one
                // listed remains.
                const auto outbox = ui::MailComposer::outboxFolder();
                for (const auto& name : fnd::FileSystem::contents(outbox))
                    sent.message = fnd::FileSystem::readFile(outbox / name).value_or("");
            }
        }
        ctx.loop().advance(0.5);
    }
    // Reached after a failed step as well, so `from` does not keep the screen; one that is already
    // gone is left alone.
    if (screen->presentingViewController() != nullptr)
        screen->presentingViewController()->dismissViewController(false);
    driver.settle();
    return sent;
}

std::vector<std::string> DeviceMailSend::zipEntries(const std::string& bytes) const {
    const auto archive = documents_.path() / "received.zip";
    const auto folder = documents_.path() / "received";
    // The unnamed stream is closed at the end of this statement, so the bytes are on file before
    // the archive is extracted.
    std::ofstream(archive, std::ios::binary) << bytes;
    std::vector<std::string> names;
    if (!KVZip::extract(archive.string(), folder.string()).ok) return names;
    for (const auto& name : fnd::FileSystem::contents(folder)) names.push_back(name);
    // Sorting frees the caller from the order in which the folder is listed.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kvtest
