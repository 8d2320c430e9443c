// Stands in for a platform library whose folder has no sources yet.
