#pragma once
// The game's own event tags on the event bus; the field name is the tag. Arguments, in order:
//   GameTouchBan                  [bool touches allowed]
//   GameOver, LevelWin            none
//   PickUpItem                    [int item id]
//   DeleteItem                    [int item id, bool delete all]
//   BagAddItem, Achievement       (not published)
//   BagDragItem                   [the BagItem being dragged]
//   BagItemDrop                   [bool the dragged item is to be deleted]
//   ChangeStage                   [0, int stage] (absolute) or [int delta] (relative)
//   ShowRectADS                   none read
//   EXUI_GameUI_UpdateStageBtn    [int stage-button code -1 … 2]
//   EXUI_GameUI_VisbleStageBtnBox [bool visible, int reason mask]
//   EXUI_GameUI_AddChild          [a UI view]
//   EXUI_GameUI_UpdateTipBtn      none
namespace Game {

struct EXEvent {
    static constexpr const char* GameTouchBan = "GameTouchBan";
    static constexpr const char* GameOver = "GameOver";
    static constexpr const char* PickUpItem = "PickUpItem";
    static constexpr const char* DeleteItem = "DeleteItem";
    static constexpr const char* BagAddItem = "BagAddItem";
    static constexpr const char* BagDragItem = "BagDragItem";
    static constexpr const char* BagItemDrop = "BagItemDrop";
    static constexpr const char* ChangeStage = "ChangeStage";
    static constexpr const char* LevelWin = "LevelWin";
    static constexpr const char* Achievement = "Achievement";
    static constexpr const char* ShowRectADS = "ShowRectADS";
    static constexpr const char* EXUI_GameUI_UpdateStageBtn = "EXUI_GameUI_UpdateStageBtn";
    static constexpr const char* EXUI_GameUI_VisbleStageBtnBox = "EXUI_GameUI_VisbleStageBtnBox";
    static constexpr const char* EXUI_GameUI_AddChild = "EXUI_GameUI_AddChild";
    static constexpr const char* EXUI_GameUI_UpdateTipBtn = "EXUI_GameUI_UpdateTipBtn";
};

}  // namespace Game
