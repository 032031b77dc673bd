package com.tolqstudio.plugin;

/** The ad callbacks the game implements; the plug-in may call them on any thread. */
public interface TQADSListener {
    void onAdLoaded(String adsID);
    void onAdFailedToLoad(String adsID, String errorReason);
    void onAdStarted(String adsID);
    void onAdOpened(String adsID);
    void onAdClosed(String adsID);
    void onAdLeftApplication(String adsID);
    void onAdRewarded(String adsID, String type, float amount);
    void onAdCompleted(String adsID);
    /** The bottom banner's height in screen pixels while it shows, 0 once it is gone. */
    void onBannerHeight(String adsID, int pixels);
}
