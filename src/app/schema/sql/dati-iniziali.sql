-- Day-one values that need the current layout, applied to a new database
-- once the upgrade has brought it up to date.

-- Women of child-bearing age give whole blood at most twice a year: past the
-- 90 days the operator confirms each whole-blood donation up to 180 days.
UPDATE TB_INTERVALLI SET NDIFFDONNE = 0 WHERE NDIFFDONNE IS NULL;
UPDATE TB_INTERVALLI SET NDIFFDONNE = 90 WHERE IDTIPODONAZOLD = 'D' AND IDTIPODONAZNEW = 'D' AND ITESSERA = 0;
