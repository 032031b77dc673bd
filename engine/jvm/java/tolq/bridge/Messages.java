package tolq.bridge;

/** Text messages to a named object of the game, delivered on its main thread in the next frame. */
public final class Messages {
    private Messages() {}

    public static native void SendMessage(String objectName, String method, String text);
}
