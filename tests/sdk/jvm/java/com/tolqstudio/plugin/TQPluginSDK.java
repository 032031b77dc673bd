package com.tolqstudio.plugin;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeMap;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.TimeUnit;

/**
 * A test double of the plug-in: records every call it gets, and answers ads on threads of its
 * own after a short delay, as the real plug-in does.
 */
public final class TQPluginSDK {
    private TQPluginSDK() {}

    private static final List<String> log = new ArrayList<>();
    static volatile String rewardType = "complete";
    static volatile boolean loadFails = false;
    static volatile String channel = "double";

    // Whole-game runs read the calls from the process's output.
    private static final boolean echo = System.getenv("TOLQ_DOUBLE_ECHO") != null;

    static void record(String line) {
        synchronized (log) {
            log.add(line);
        }
        if (echo) System.err.println("plugin-double: " + line);
    }

    /** The calls seen since the last take, one a line. */
    public static String TakeLog() {
        synchronized (log) {
            String s = String.join("\n", log);
            log.clear();
            return s;
        }
    }

    public static void SetRewardType(String type) { rewardType = type; }
    public static void SetLoadFails(boolean fails) { loadFails = fails; }
    public static void SetChannelName(String name) { channel = name; }
    public static void Fail(String why) { throw new IllegalStateException(why); }

    // The plug-in's callback thread: one, so answers leave in the order they were asked for.
    private static final ScheduledExecutorService callbacks = Executors.newSingleThreadScheduledExecutor(r -> {
        Thread t = new Thread(r, "plugin-callback");
        t.setDaemon(true);
        return t;
    });

    static void later(Runnable r) {
        callbacks.schedule(r, 20, TimeUnit.MILLISECONDS);
    }

    public static Object InitAds(String cfg, Float scale, TQADSListener listener) {
        record("InitAds " + cfg + " " + scale);
        return new Ads(listener);
    }

    public static Object InitAnalysis(String cfg) {
        record("InitAnalysis " + cfg);
        return new Analysis();
    }

    public static Object InitOtherSDK(String cfg) {
        record("InitOtherSDK " + cfg);
        return new Other();
    }

    public static void ExiteGame() { record("ExiteGame"); }

    public static String GetChannelName() {
        record("GetChannelName");
        return channel;
    }

    public static final class Ads {
        private final TQADSListener listener;
        private final Set<String> loaded = ConcurrentHashMap.newKeySet();

        Ads(TQADSListener listener) { this.listener = listener; }

        public void Create(String id) { record("Create " + id); }

        public void LoadAds(String id) {
            record("LoadAds " + id);
            later(() -> {
                if (loadFails) {
                    listener.onAdFailedToLoad(id, "no fill");
                } else {
                    loaded.add(id);
                    listener.onAdLoaded(id);
                }
            });
        }

        public void ShowAds(String id) {
            record("ShowAds " + id);
            if (id.startsWith("rewardedvideo")) {
                loaded.remove(id);
                String type = rewardType;
                later(() -> {
                    listener.onAdStarted(id);
                    listener.onAdRewarded(id, type, 1.5f);
                    listener.onAdClosed(id);
                });
            } else if (id.startsWith("interstitial")) {
                loaded.remove(id);
                later(() -> {
                    listener.onAdOpened(id);
                    listener.onAdClosed(id);
                });
            }
        }

        public void HideAds(String id) { record("HideAds " + id); }
        public void Destory(String id) { record("Destory " + id); }

        public void ForceUpdatePosition(String id, Integer x, Integer y) {
            record("ForceUpdatePosition " + id + " " + x + " " + y);
        }

        public boolean AdsIsReady(String id) {
            record("AdsIsReady " + id);
            return loaded.contains(id);
        }

        public boolean IsPermission(String id) {
            record("IsPermission " + id);
            return true;
        }
    }

    public static final class Analysis {
        public void CustomEvent(String id, java.util.HashMap<String, Object> parameters) {
            if (parameters == null) {
                record("CustomEvent " + id + " null");
                return;
            }
            StringBuilder b = new StringBuilder("CustomEvent " + id);
            for (Map.Entry<String, Object> e : new TreeMap<>(parameters).entrySet())
                b.append(" ").append(e.getKey()).append("=").append(e.getValue())
                        .append(":").append(e.getValue().getClass().getSimpleName());
            record(b.toString());
        }
    }

    public static final class Other {
        public void CustomMethod(String sdkName, String methodName) {
            record("CustomMethod " + sdkName + " " + methodName);
        }
    }
}
