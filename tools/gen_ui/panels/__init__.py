"""Panel layouts, one file per group of panels."""
