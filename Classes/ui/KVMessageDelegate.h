#pragma once

class KVMessageController;

// The owner of a dialog, told once the dialog has gone from the screen.
class KVMessageDelegate {
  public:
    virtual ~KVMessageDelegate() = default;
    // The dialog's result and fields are read here; it is alive for the whole call.
    virtual void kvMessageDidClose(KVMessageController& dialog) = 0;
    // The message screen needs its page again after a reload link.
    virtual void kvMessageNeedHtml(KVMessageController& dialog) {}
};
