#pragma once
// A folder tree that fills itself from disk: under a root "Maps", every
// sub-folder of a folder and every file whose extension is one of
// AcceptedFiles, depth first. Keeps the paths of all files and folders it
// found, prunes files to a list of folders, and reads and sets which files
// are ticked.

#include "trees/uSimpleBrowseTreeView.h"

#include <QImage>
#include <QStringList>
#include <vector>

// One accepted file type: its extension with the dot (".hsf") and the icon
// its nodes show.
struct TAcceptedFile {
    QString Extension;
    QImage Bitmap;
};
using TAcceptedFiles = std::vector<TAcceptedFile>;

class TDCNewBrowseTreeView : public TDCSimpleBrowseTreeView {
    Q_OBJECT
public:
    explicit TDCNewBrowseTreeView(QWidget* owner = nullptr);

    // Full path of every accepted file found, in scan order. Never emptied:
    // each scan appends.
    const QStringList& Files() const { return FFiles; }
    // Path (ending with "/") of every folder node the scans made, less those
    // deleted as empty.
    const QStringList& Folders() const;
    const TAcceptedFiles& AcceptedFiles() const { return FAcceptedFiles; }
    void SetAcceptedFiles(const TAcceptedFiles& list);
    // The folder last given to SetDirectory, ending with "/".
    const QString& Directory() const { return FDirectory; }

    // Adds a root "Maps" (earlier nodes stay: callers delete them first)
    // and scans dir below it. A dir without its final "/" gets one.
    virtual void SetDirectory(const QString& dir);
    // While the images hold fewer than 3: adds the icon of every accepted
    // type in list order, with MaskColor transparent.
    void LoadFileImages();
    // Adds the folders and accepted files below dir (ending with "/") as
    // children of parent, depth first, entries sorted ignoring case. A
    // folder that cannot be read adds nothing. The last folder added
    // becomes the selected node; OnAddedNode runs once the nodes are in
    // the tree.
    void ScanDirectory(const QString& dir, TTreeNode* parent);
    // Keeps file nodes whose folder part equals an entry of list exactly,
    // deletes the others, then the empty folders.
    void KeepDirectories(const QStringList& list);
    // Each file node becomes checked when list holds its path (exactly, or
    // ignoring case when no file node bears that path exactly), unchecked
    // otherwise. Folder nodes keep their state.
    void SetCheckedFiles(const QStringList& list);
    // The paths of the checked nodes, first to last; valid until the next
    // call.
    QStringList GetCheckedFiles();
    // A deleted folder's path also leaves Folders.
    bool DeleteIfEmptyFolder(TTreeNode* node) override;

protected:
    // Sets the types without adding their icons: the next scan adds them.
    void AcceptFiles(const TAcceptedFiles& list) { FAcceptedFiles = list; }

private:
    struct AddedFile {
        QString Dir;
        QString Name;
        TTreeNode* Node;
    };
    void ScanInto(const QString& dir, TTreeNode* parent, TTreeNode*& lastFolder, std::vector<AddedFile>& added);
    // Position of the name's extension in AcceptedFiles, or -1.
    int AcceptedIndex(const QString& name) const;
    // Takes the paths of the folders deleted since out of FFolders, the
    // first equal entry for each, in one pass.
    void ForgetDeletedFolders() const;

    QStringList FFiles;
    mutable QStringList FFolders;
    // Deleted folders whose paths are still in FFolders: a walk that
    // deletes a thousand empty folders would search the list a thousand
    // times.
    mutable QStringList FDeletedFolders;
    TAcceptedFiles FAcceptedFiles;
    QString FDirectory;
};
