package com.tolqstudio.plugin;

import java.util.concurrent.atomic.AtomicInteger;
import tolq.bridge.Messages;

/** Native dialogs of the double: each gets a new id; answers come as messages from a thread. */
public final class TQDialogManager {
    private TQDialogManager() {}

    private static final AtomicInteger next = new AtomicInteger(1);
    static volatile String autoAnswer = "";

    /** "OnSubmit" or "OnCancel" answers every new dialog by itself; "" leaves it open. */
    public static void SetAutoAnswer(String how) { autoAnswer = how; }

    /** Answers a dialog from a thread of the plug-in, the way a tap on its button does. */
    public static void Answer(int id, String how) {
        TQPluginSDK.later(() -> Messages.SendMessage("TQDialogManager", how, Integer.toString(id)));
    }

    private static int show(String line) {
        int id = next.getAndIncrement();
        TQPluginSDK.record(line + " -> " + id);
        String how = autoAnswer;
        if (!how.isEmpty()) Answer(id, how);
        return id;
    }

    public static int TQShowDialog(String title, String msg) {
        return show("TQShowDialog " + title + "|" + msg);
    }

    public static int TQShowDialogClose(String title, String msg, String close) {
        return show("TQShowDialogClose " + title + "|" + msg + "|" + close);
    }

    public static int TQShowDialogOK(String title, String msg, String ok, String close) {
        return show("TQShowDialogOK " + title + "|" + msg + "|" + ok + "|" + close);
    }

    public static void TQDissmissDialog(Integer id) { TQPluginSDK.record("TQDissmissDialog " + id); }
}
