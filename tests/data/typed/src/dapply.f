      SUBROUTINE DAPPLY( F, N, X, Y )
*     Y( I ) := F( X( I ) ) for the N elements of X.
      EXTERNAL           F
      DOUBLE PRECISION   F
      INTEGER            N
      DOUBLE PRECISION   X( N ), Y( N )
      INTEGER            I
      DO 10 I = 1, N
         Y( I ) = F( X( I ) )
   10 CONTINUE
      RETURN
      END
